// The subject of the killed-save suite: one save or one read of the placement file, so that
// the suite can run it under strace and kill it at each of its file-system calls.
//   placement_file_probe save PATH BYTES          replaces the file with BYTES
//   placement_file_probe create PATH BYTES        puts BYTES in place where there is no file
//   placement_file_probe save-named PATH BYTES    either on a file system that refuses
//   placement_file_probe create-named PATH BYTES  unnamed files (O_TMPFILE)
//   placement_file_probe save-without-proc ...    either where /proc is empty, on a kernel
//   placement_file_probe create-without-proc ...  that names no descriptor for an ordinary
//                                                 user (Linux before 6.10)
//   placement_file_probe save-fat PATH BYTES      either on a file system with no rename
//   placement_file_probe create-fat PATH BYTES    flags, links or modes (FAT through FUSE)
//   placement_file_probe read PATH                reads it as the program starts, prints X
//   placement_file_probe update PATH              sets X, Y, W and H to 7 as the program's
//                                                 close does
// Exits 0 when done, 1 when the save failed, 2 for a wrong call, 77 when it cannot act as
// the file system or kernel asked for here.
#include "AtomicFile.h"
#include "TIniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif
// The flag bit that asks for an unnamed file; O_TMPFILE is it together with O_DIRECTORY.
constexpr unsigned kUnnamedFileBit = O_TMPFILE & ~O_DIRECTORY;

// A call the filter refuses: with error, whenever a flag of flagBits is set in its argument
// (the low half of it, on these little-endian machines), or at every call for no flagBits.
struct Refusal {
    unsigned call;
    unsigned argument;
    unsigned flagBits;
    unsigned error;
};

// From here on, each call is refused as the rules say.
bool RefuseCalls(std::initializer_list<Refusal> refusals)
{
    if (kArch == 0) return false;
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 0), // to the end, set below
    };
    for (const Refusal& r : refusals) {
        const sock_filter refuse = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | r.error);
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
        if (r.flagBits == 0) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, r.call, 0, 1));
            filter.push_back(refuse);
            continue;
        }
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, r.call, 0, 3));
        filter.push_back(
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                     static_cast<unsigned>(offsetof(struct seccomp_data, args) + 8 * r.argument)));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, r.flagBits, 0, 1));
        filter.push_back(refuse);
    }
    filter[1].jf = static_cast<unsigned char>(filter.size() - 2);
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// From here on, an open that asks for an unnamed file fails as on a file system without them.
bool RefuseUnnamedFiles()
{
    return RefuseCalls({{__NR_openat, 2, kUnnamedFileBit, EOPNOTSUPP}});
}

// From here on, the file system answers as FAT and exFAT through FUSE do: no unnamed files,
// no rename flags, no links, no modes.
bool ActAsFatThroughFuse()
{
    return RefuseCalls({{__NR_openat, 2, kUnnamedFileBit, EOPNOTSUPP},
                        {__NR_renameat2, 4, RENAME_NOREPLACE, EINVAL},
                        {__NR_linkat, 0, 0, EPERM},
                        {__NR_fchmod, 0, 0, ENOSYS}});
}

bool WriteFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// From here on, /proc is an empty folder (a user and mount namespace of our own, the same
// user inside), and a link by descriptor alone (AT_EMPTY_PATH) fails as Linux before 6.10
// fails it for a caller without CAP_DAC_READ_SEARCH, whatever this kernel allows.
bool HideProcOnAnOlderKernel()
{
    const std::string uid = std::to_string(getuid());
    const std::string gid = std::to_string(getgid());
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteFile("/proc/self/setgroups", "deny") &&
           WriteFile("/proc/self/uid_map", uid + " " + uid + " 1") &&
           WriteFile("/proc/self/gid_map", gid + " " + gid + " 1") &&
           mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", "/proc", "tmpfs", 0, nullptr) == 0 &&
           RefuseCalls({{__NR_linkat, 4, AT_EMPTY_PATH, ENOENT}});
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "read" && argc == 3) {
        const calc::TIniFile ini(argv[2]);
        std::printf("%d\n", ini.ReadInteger("Form", "X", -1));
        return 0;
    }
    if (mode == "update" && argc == 3) {
        try {
            calc::TIniFile ini(argv[2]);
            for (const char* key : {"X", "Y", "W", "H"}) ini.WriteInteger("Form", key, 7);
            ini.UpdateFile();
        } catch (const calc::AtomicFileError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    // The mode is what the save expects at the file, then how the system around it differs.
    const std::size_t dash = std::min(mode.find('-'), mode.size());
    const std::string expected = mode.substr(0, dash);
    const std::string variant = mode.substr(dash);
    if ((expected != "save" && expected != "create") || argc != 4 ||
        (variant != "" && variant != "-named" && variant != "-without-proc" && variant != "-fat")) {
        std::fprintf(stderr, "usage: %s MODE PATH BYTES, read PATH or update PATH\n", argv[0]);
        return 2;
    }
    if (variant == "-named" && !RefuseUnnamedFiles()) return 77;
    if (variant == "-without-proc" && !HideProcOnAnOlderKernel()) return 77;
    if (variant == "-fat" && !ActAsFatThroughFuse()) return 77;
    try {
        calc::ReplaceFileAtomically(argv[2], argv[3],
                                    expected == "create" ? calc::SaveOver::Nothing
                                                         : calc::SaveOver::File);
    } catch (const calc::AtomicFileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
