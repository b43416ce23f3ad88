// What each exit status of the game means, in Russian words (UTF-8), for a
// host that tells the player why a run ended (the web page's status line and
// what a screen reader says of a report). The game writes only its report;
// these words are no text of the game's.
#pragma once

#include "console/text_stream.hpp"
#include "platform/codes.hpp"

#include <cstdint>

namespace console {

// The status of a run that the interrupt key (Ctrl+C) ended, as a process
// ended by SIGINT (2) has it.
inline constexpr std::uint16_t interrupted_status = 128 + 2;

// The statuses from `first` to `last` mean `words`; the first row that
// holds a status is its meaning, and a status that no row holds has none.
struct status_meaning {
    std::uint16_t first;
    std::uint16_t last;
    const char* words;
};

inline constexpr status_meaning status_meanings[] = {
    {io_write_failed, io_write_failed, "не удалось вывести текст"},
    {io_stream_closed, io_stream_closed, "поток закрыт"},
    {io_input_from_output, io_input_from_output, "чтение из потока вывода"},
    {io_output_to_input, io_output_to_input, "вывод в поток ввода"},
    {io_not_a_number, io_not_a_number, "не номер ответа"},
    // The processor's faults (fault_handler.cpp) and the checks of a number.
    {200, 200, "деление на ноль"},
    {201, 201, "номер больше 255"},
    {202, 202, "переполнение стека"},
    {205, 205, "переполнение дробного числа"},
    {206, 206, "потеря точности дробного числа"},
    {207, 207, "недопустимая операция с дробным числом"},
    {215, 215, "переполнение целого числа"},
    {216, 216, "недопустимое обращение к памяти"},
    {217, 217, "непредвиденное исключение"},
    {218, 218, "запрещённая команда процессора"},
    {255, 255, "неизвестный сбой"},
    // A read that failed: the Windows error code of its cause.
    {platform::error_access_denied, platform::error_access_denied, "нет доступа к вводу"},
    {platform::error_invalid_handle, platform::error_invalid_handle, "ввод не открыт"},
    {platform::error_invalid_parameter, platform::error_invalid_parameter, "ввод нельзя прочитать"},
    {interrupted_status, interrupted_status, "прервано клавишами Ctrl+C"},
    {150, 162, "сбой устройства ввода"},
    {1, 99, "не удалось прочитать ввод"},
};

} // namespace console
