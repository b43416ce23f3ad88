/*
 * Answers the Linux kernel calls from one shared record in memory. Reads, writes and waits first
 * log their arguments there, then take the front result of their own script, or a default once it
 * is empty. A test fills the record after reset(), runs the code, then looks at the logs.
 */
#include "scripted_kernel.hpp"

#include "os/linux/kernel.hpp"

#include <algorithm>
#include <cstdlib>

namespace scripted {

namespace {

kernel the_kernel;

long next(std::deque<long>& results, long otherwise) {
    if (results.empty()) {
        return otherwise;
    }
    const long result = results.front();
    results.pop_front();
    return result;
}

} // namespace

kernel& current() {
    return the_kernel;
}

void reset() {
    the_kernel = kernel{};
}

} // namespace scripted

namespace platform::kernel {

long read(handle source, std::uint8_t* buffer, std::uint32_t size) {
    scripted::kernel& k = scripted::current();
    k.reads.push_back({source, "", size});
    // Without a script a read offers all the input left, which is 0, the end of input, once that
    // is empty.
    const long result = scripted::next(k.read_results, static_cast<long>(k.input.size()));
    if (result > 0) {
        // A scripted 10 with 4 bytes of input left and a size of 256 delivers 4; zero and negative
        // results skip this and leave the input untouched.
        const std::size_t count =
            std::min({static_cast<std::size_t>(result), k.input.size(), std::size_t{size}});
        std::copy_n(k.input.begin(), count, buffer);
        k.input.erase(0, count);
        return static_cast<long>(count);
    }
    return result;
}

long write(handle target, const std::uint8_t* bytes, std::uint32_t size) {
    scripted::kernel& k = scripted::current();
    k.writes.push_back({target, std::string(bytes, bytes + size), size});
    return scripted::next(k.write_results, static_cast<long>(size));
}

long wait(int descriptor, short events) {
    scripted::kernel& k = scripted::current();
    k.waits.push_back({descriptor, events});
    return scripted::next(k.wait_results, 1);
}

long terminal_attributes(int, void*) {
    return scripted::next(scripted::current().terminal_results, 0);
}

void exit_group(int status) {
    std::_Exit(status);
}

} // namespace platform::kernel
