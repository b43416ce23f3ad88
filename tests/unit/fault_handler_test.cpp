// The fault filter's own rules, apart from the signals that lead to it.
#include "console/fault_handler.hpp"

#include <gtest/gtest.h>

namespace {

// Several codes share a number, and 0xC000013A gives 217, the same number that unlisted codes with
// both top bits set receive.
TEST(fault_handler, each_exception_code_becomes_its_run_time_error) {
    const std::pair<std::uint32_t, std::uint16_t> rows[] = {
        {0xC0000094, 200}, {0xC000008E, 200}, {0xC000008C, 201}, {0xC00000FD, 202},
        {0xC0000091, 205}, {0xC000008D, 206}, {0xC0000093, 206}, {0xC000008F, 207},
        {0xC0000090, 207}, {0xC0000092, 207}, {0xC0000095, 215}, {0xC0000005, 216},
        {0xC000001D, 216}, {0xC000013A, 217}, {0xC0000096, 218},
    };
    for (const auto& [code, number] : rows) {
        EXPECT_EQ(console::fault_error_number(code), number) << std::hex << code;
    }
}

// 0xE06D7363 begins with the bits 111, so both top bits are set. 0x80000003 has only the higher
// one, 0x40000000 only the lower one and 0 neither, and these three give 255.
TEST(fault_handler, codes_outside_the_table_are_217_when_both_top_bits_are_set) {
    EXPECT_EQ(console::fault_error_number(0xC0000001), 217);
    EXPECT_EQ(console::fault_error_number(0xE06D7363), 217);
    EXPECT_EQ(console::fault_error_number(0x80000003), 255);
    EXPECT_EQ(console::fault_error_number(0x40000000), 255);
    EXPECT_EQ(console::fault_error_number(0), 255);
}

// One test only: the count of waiting faults lasts for the whole process.
TEST(fault_handler, takes_faults_over_until_16_wait_and_lets_prefetches_resume) {
    // This comes before the sixteen faults on purpose: if a prefetch counted as a waiting fault,
    // the last of the sixteen would be refused. It resumes with continue_at still null, so
    // execution is not sent elsewhere.
    platform::fault_record prefetch{0xC0000005, {0x1000, 0, 0, 0}, true, nullptr};
    EXPECT_EQ(console::fault_handler(prefetch), platform::exception_continue_execution);
    EXPECT_EQ(prefetch.continue_at, nullptr);

    // No fault is ever finished here, so each one taken stays in the count. A fresh record each
    // time shows that the handler itself filled in continue_at.
    for (int taken = 0; taken < 16; ++taken) {
        platform::fault_record fault{0xC0000094, {0x2000, 0, 0, 0}, false, nullptr};
        EXPECT_EQ(console::fault_handler(fault), platform::exception_continue_execution) << taken;
        EXPECT_NE(fault.continue_at, nullptr) << taken;
    }
    // With the count full, the handler passes the fault on and must leave the record's continue_at
    // alone.
    platform::fault_record seventeenth{0xC0000094, {0x2000, 0, 0, 0}, false, nullptr};
    EXPECT_EQ(console::fault_handler(seventeenth), platform::exception_continue_search);
    EXPECT_EQ(seventeenth.continue_at, nullptr);
}

} // namespace
