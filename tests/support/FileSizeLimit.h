#pragma once
// A limit on the size of the files this process writes, for tests of a save
// that fails half way as on a full disk: a write beyond the limit fails
// (EFBIG) instead of ending the process. The old limit and signal handling
// come back when it goes.
#include <csignal>
#include <sys/resource.h>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &fOld);
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = fOld;
        small.rlim_cur = bytes;
        fSet = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    // Whether the limit holds (a test asserts it before it relies on it).
    bool Set() const { return fSet; }

private:
    struct rlimit fOld {};
    void (*fOldHandler)(int) = nullptr;
    bool fSet = false;
};
