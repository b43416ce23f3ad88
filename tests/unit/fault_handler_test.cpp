// The fault filter's own rules, apart from the signals that lead to it.
#include "console/fault_handler.hpp"

#include <gtest/gtest.h>

namespace {

TEST(fault_handler, codes_outside_the_table_are_217_when_both_top_bits_are_set) {
    EXPECT_EQ(console::fault_error_number(0xC0000001), 217);
    EXPECT_EQ(console::fault_error_number(0xE06D7363), 217);
    EXPECT_EQ(console::fault_error_number(0x80000003), 255);
    EXPECT_EQ(console::fault_error_number(0x40000000), 255);
    EXPECT_EQ(console::fault_error_number(0), 255);
}

// One test only: the count of waiting faults lasts for the whole process.
TEST(fault_handler, takes_faults_over_until_16_wait_and_lets_prefetches_resume) {
    platform::fault_record prefetch{0xC0000005, {0x1000, 0, 0}, true, nullptr};
    EXPECT_EQ(console::fault_handler(prefetch), platform::exception_continue_execution);
    EXPECT_EQ(prefetch.continue_at, nullptr);

    for (int taken = 0; taken < 16; ++taken) {
        platform::fault_record fault{0xC0000094, {0x2000, 0, 0}, false, nullptr};
        EXPECT_EQ(console::fault_handler(fault), platform::exception_continue_execution) << taken;
        EXPECT_NE(fault.continue_at, nullptr) << taken;
    }
    platform::fault_record seventeenth{0xC0000094, {0x2000, 0, 0}, false, nullptr};
    EXPECT_EQ(console::fault_handler(seventeenth), platform::exception_continue_search);
    EXPECT_EQ(seventeenth.continue_at, nullptr);
}

} // namespace
