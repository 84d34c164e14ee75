// The subject of the killed-save suite: one save or one read of the placement file, so that
// the suite can run it under strace and kill it at each of its file-system calls.
//   placement_file_probe save PATH BYTES          replaces the file with BYTES
//   placement_file_probe save-named PATH BYTES    the same on a file system that refuses
//                                                 unnamed files (O_TMPFILE)
//   placement_file_probe read PATH                reads it as the program starts, prints X
// Exits 0 when done, 1 when the save failed, 2 for a wrong call, 77 when it cannot act as a
// file system without unnamed files here.
#include "PlacementFile.h"
#include "TIniFile.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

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

// From here on, an open that asks for an unnamed file fails as on a file system without them.
bool RefuseUnnamedFiles()
{
    if (kArch == 0) return false;
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        // The low half of the flags, on these little-endian machines.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamedFileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                                 filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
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
    if ((mode != "save" && mode != "save-named") || argc != 4) {
        std::fprintf(stderr, "usage: %s save|save-named PATH BYTES, or read PATH\n", argv[0]);
        return 2;
    }
    if (mode == "save-named" && !RefuseUnnamedFiles()) return 77;
    try {
        calc::ReplaceFileAtomically(argv[2], argv[3]);
    } catch (const calc::PlacementFileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
