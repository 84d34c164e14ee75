#pragma once
// Names in a folder, hidden ones included, sorted, to show what an operation left behind.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

inline std::vector<std::string> FolderListing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
