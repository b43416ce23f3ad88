// The system call numbers of the processor's Linux pair (cpu/<processor>/linux_calls.hpp), held at
// compile time against the kernel's own headers for the same processor (as the C library's
// development package installs them): a wrong number fails the build of
// that processor's tree, before any test runs it.
#include "linux_calls.hpp"

#include <sys/syscall.h>

namespace calls = platform::linux_calls;

static_assert(calls::read == SYS_read);
static_assert(calls::write == SYS_write);
static_assert(calls::ppoll == SYS_ppoll);
static_assert(calls::ioctl == SYS_ioctl);
static_assert(calls::exit_group == SYS_exit_group);
static_assert(calls::rt_sigaction == SYS_rt_sigaction);
static_assert(calls::rt_sigprocmask == SYS_rt_sigprocmask);
static_assert(calls::rt_sigreturn == SYS_rt_sigreturn);
static_assert(calls::sigaltstack == SYS_sigaltstack);
static_assert(calls::getpid == SYS_getpid);
static_assert(calls::gettid == SYS_gettid);
static_assert(calls::tgkill == SYS_tgkill);
static_assert(calls::execve == SYS_execve);
static_assert(calls::openat == SYS_openat);
static_assert(calls::readlinkat == SYS_readlinkat);
static_assert(calls::faccessat == SYS_faccessat);
static_assert(calls::prlimit64 == SYS_prlimit64);
static_assert(calls::pipe2 == SYS_pipe2);
static_assert(calls::clone == SYS_clone);
static_assert(calls::wait4 == SYS_wait4);
static_assert(calls::kill == SYS_kill);
static_assert(calls::getpgid == SYS_getpgid);
static_assert(calls::clock_gettime == SYS_clock_gettime);
