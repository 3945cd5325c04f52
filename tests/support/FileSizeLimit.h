#pragma once

#include <csignal>
#include <sys/resource.h>

namespace zavtest {

// While it lives, no file of this process can grow beyond `bytes`: a write past
// the limit fails with EFBIG, as on a full disk (SIGXFSZ is ignored so that
// the process lives on). The old limit and signal action come back after.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &oldAction_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        sigaction(SIGXFSZ, &oldAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return ok_; }

private:
    rlimit old_{};
    struct sigaction oldAction_ = {};
    bool ok_ = false;
};

}  // namespace zavtest
