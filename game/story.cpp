#include "story.hpp"

#include "cp866.hpp"
#include "story_rules.hpp"

#include <array>
#include <cstddef>
#include <iterator>

namespace game {

using console::message_text;

namespace {

// Trailing blanks inside the quotes are part of the texts.

constexpr message_text opening_lines[] = {
    cp866<u8"Тьма, сумрак и безвайфаище.">,
    cp866<u8"Тебе категорически не хочется вспоминать, что было вчера.">,
    cp866<u8"1. Вспомнить, что было вчера.">,
    cp866<u8"2. Ни в коем случае не вспоминать, что было вчера. ">,
    cp866<u8"3. Поймать вайфай.">,
};

constexpr message_text remember_lines[] = {
    cp866<u8"Ты 6 часов пытался вспомнить, что случилось.">,
    cp866<u8"По крайней мере, именно столько проработал твой телефон.">,
    cp866<u8"Ты посидел еще немножко суток, после чего начал подозревать,">,
    cp866<u8"Что ты напился аки патриарх после службы.">,
    cp866<u8"1. Стать патриархом, чтобы впредь нажираться с чистой совестью.">,
    cp866<u8"2. Продолжить подозревать, что ты напился. ">,
    cp866<u8"3. ПОЙТИ НАКОНЕЦ ЗА МАТЬ ИХ ВОДОЙ И ЕДОЙ">,
};

constexpr message_text patriarch_lines[] = {
    // "из" stands twice in a row.
    cp866<u8"Выточив из из чьего - то скелета крест, ты стал патриархом.">,
    cp866<u8"Ты решил это настолько громко, что вся нечисть разбежалась,">,
    cp866<u8"1. Побежать за нечистью">,
    cp866<u8"2. Побежать перед нечистью">,
    cp866<u8"3. Наконец осознать, что ты теперь зарабатываешь меньше, чем">,
    cp866<u8"пособие по безработице">,
};

constexpr message_text chase_lines[] = {
    cp866<u8"Ты побежал за нечистью, размахивая крестом.">,
    cp866<u8"Неожиданно нечисть что - то осознала, развернулась и">,
    cp866<u8"побежала на тебя.">,
    cp866<u8"1. Закрыться крестом">,
    // The fourth letter of the last word is the Latin small c.
    cp866<u8"2. Зарыться креcтом">,
    cp866<u8"3. БИЖАТЬ АЦУДА НАФЕК">,
};

constexpr message_text shielded_lines[] = {
    // Ends with a blank: the line breaks inside the sentence.
    cp866<u8"Ты закрылся крестом, а нечисть пробежала мимо с ">,
    cp866<u8"воплем \"СКИДКИ В ПЯТЕРОЧКЕ!!!\".">,
    cp866<u8"Правда тебя все равно раздавили.">,
};

constexpr message_text tunnel_lines[] = {
    cp866<u8"Те реально удалось зарыться.">,
    cp866<u8"Ты увидел тоннель.">,
    cp866<u8"1. Идти в тоннель">,
    cp866<u8"2. Идти в тоннель плывущей походкой">,
    cp866<u8"3. Да иди уже!">,
};

constexpr message_text bus_lines[] = {
    cp866<u8"Ты резво пошел в тоннель и тебя сбил автобус, ага.">,
};

constexpr message_text light_lines[] = {
    cp866<u8"Ты плывущей походкой проследовал в тоннель.">,
    cp866<u8"Прямо перед тобой проехал автобус, а позади упала глыба.">,
    cp866<u8"Теперь ты видишь свет.">,
    // The runs of I are Latin capitals; С, В, Т and У are Cyrillic.
    cp866<u8"1. СВIIIIIТ!!!">,
    cp866<u8"2. ИТТИ К СВIIIТУ!!!">,
    cp866<u8"3. Выключить капслок">,
};

constexpr message_text way_out_lines[] = {
    cp866<u8"Ты выбрался, че...">,
    cp866<u8"Теперь жди обновление, там второй квест будет.">,
    // The shouted words are wholly Latin capitals.
    cp866<u8"CBIIIIIT!!!! CBIIIIIIIIIT!!!!!!!!!, ага.">,
};

constexpr message_text boulder_lines[] = {
    cp866<u8"Ты медленно поплелся к выходу.">,
    cp866<u8"А еще на тебя упала глыба, ага.">,
};

constexpr message_text stumbled_lines[] = {
    cp866<u8"ТЫ ПАБИЖАЛ АЦУДА НАФЕК СПАТКНУЛСЯ И ЗДОХ, ага.">,
};

constexpr message_text lord_lines[] = {
    cp866<u8"Ты побежал перед нечистью, возглавив ее как лорд.">,
    cp866<u8"Только тебя догнали и съели, ага.">,
};

constexpr message_text businessman_lines[] = {
    cp866<u8"Наконец тебе явилось прозрение и ты стал бизнесменом,">,
    cp866<u8"а потом сдох от жажды, ага.">,
};

constexpr message_text cookie_lines[] = {
    cp866<u8"Ты продолжал с фантастическим усердием подозревать, что">,
    cp866<u8"ты напился. Вдруг из ниоткуда появилось печенье.">,
    cp866<u8"1. Попереться за печенькой">,
    cp866<u8"2. Совершить молниеносную атаку на печеньку">,
    cp866<u8"3. С подозрением сощуриться и совершить молниеносную атаку">,
    cp866<u8"на печеньку">,
};

constexpr message_text verdict_lines[] = {
    // 24 zeros after the point, then 4.
    cp866<u8"Ты уничтожил печенье за 0.0000000000000000000000004 сек.">,
    cp866<u8"Затем перед тобой очутилась еще одна печенька.">,
    cp866<u8"Твой вердикт:">,
    cp866<u8"1. Смертная казнь">,
    cp866<u8"2. Смертельная казнь">,
    cp866<u8"3. Допрос с пристрастием, пытки и смертная казнь.">,
};

constexpr message_text cookie_god_lines[] = {
    cp866<u8"И это печенье больше никто не увидит.">,
    cp866<u8"Неожиданно тебе явился бог печенья Печень.">,
    cp866<u8"1. Поздороваться.">,
    cp866<u8"2. Сощуриться и совершить на него молниеносную атаку.">,
    cp866<u8"3. Напиться аки патриарх после службы, дабы цирроз Печени">,
    // The first letter is the Latin small c.
    cp866<u8"cостоялся.">,
};

constexpr message_text greeting_lines[] = {
    cp866<u8"- Здарова, Жмуня! - таковы были твои последние слова, ага.">,
};

constexpr message_text world_collapse_lines[] = {
    cp866<u8"Ты сощурился и совершил молниеносную атаку, и съел Печень.">,
    cp866<u8"Однако Печень была одним из высших божеств.">,
    cp866<u8"И мир рухнул нафиг, ага.">,
};

constexpr message_text cirrhosis_lines[] = {
    cp866<u8"Ты упоролся воды, но развалилась твоя печень, ага.">,
    cp866<u8"Почувствуй мощь самовнушения">,
};

constexpr message_text water_and_food_lines[] = {
    cp866<u8"ТЫ НАКОНЕЦ ПОШЕЛ ЗА МАТЬ ИХ ВОДОЙ И ЕДОЙ, НО НИФИГА ТЕБЕ НЕ СТАЛО">,
    cp866<u8"ОТ ЭТОГО ЛЕГЧЕ, КУСОК ЧЕЛОВЕЧЬЕГО МЯСА!">,
    cp866<u8"1. Впасть в депрессию">,
    cp866<u8"2. Впасть в глубокую депрессию">,
    cp866<u8"3. Выпасть из депрессии и впасть обратно">,
};

constexpr message_text depression_lines[] = {
    cp866<u8"Ты впал в депрессию, из которой не вышел.">,
    cp866<u8"Скибид вапа), ага.">,
};

constexpr message_text torn_apart_lines[] = {
    cp866<u8"Тебя разорвало от нежелания вспоминать что было вчера, ага.">,
};

constexpr message_text wifi_lines[] = {
    cp866<u8"Поймав пару летучих мышей, ты наконец словил и вайфай.">,
    // The same line twice in a row.
    cp866<u8"Посидеть Вк">,
    cp866<u8"Посидеть Вк">,
    cp866<u8"Сесть на камень и посидеть Вк">,
};

constexpr message_text first_post_lines[] = {
    cp866<u8"Хазяен, атпусти меняЪ- первый увиденный тобой пост">,
    cp866<u8"1. Посидеть еще">,
    cp866<u8"2. Посидеть еще">,
    cp866<u8"3. Посидеть еще">,
};

constexpr message_text memes_lines[] = {
    cp866<u8"Мемы про котиков. Мемы про ЖоЖу. Мемы про Тырымбум -">,
    cp866<u8"со всего этого ты орал так, что просто задохнулся, ага.">,
};
constexpr message_text banner_lines[] = {
    // The third line begins with 22 blanks; "Enter" is in Latin letters.
    cp866<u8">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>">,
    cp866<u8"Тырымбум, ага.">,
    cp866<u8"                      v. 0.0.1 beta">,
    cp866<u8"Введите номер ответа и клацните Enter, чтобы продолжить.">,
    cp866<u8"<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<">,
};
static_assert(std::size(banner_lines) == banner_line_count);

// A step as the story list (story.hpp) and its lines above give it: its
// lines, its closing action, where it leads.
struct step_source {
    const message_text* lines;
    std::uint8_t line_count;
    closing close;
    step_name next[3];
};

#define LINES(name) name##_lines, sizeof name##_lines / sizeof name##_lines[0]
#define PROMPT(name, on_1, on_2, on_3) {LINES(name), closing::numbered_prompt, {on_1, on_2, on_3}},
#define PAUSE(name, next) {LINES(name), closing::pause, {next, none, none}},

using enum step_name;

constexpr step_source sources[] = {TYRYMBUM_STORY_STEPS(PROMPT, PAUSE)};
static_assert(std::size(sources) == step_count);

#undef PAUSE
#undef PROMPT
#undef LINES

// Every line, banner first, then the steps in order: its length byte, its
// bytes, and its line end where that is stored. Each text is stored once.
constexpr std::size_t text_size(const message_text* lines, std::size_t count) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) {
        size += 1 + lines[i].length + stored_line_end_length;
    }
    return size;
}

// One byte more at the end, 0: the length byte of no line, so that stepping
// past the last line of the last step (as the driver does when it has written
// a step's lines) stays inside the text.
constexpr std::size_t all_text_size() {
    std::size_t size = text_size(banner_lines, banner_line_count);
    for (const step_source& source : sources) {
        size += text_size(source.lines, source.line_count);
    }
    return size + 1;
}

static_assert(all_text_size() <= 0xFFFF, "a step's first line must be reachable from 16 bits");

constexpr std::size_t put_lines(std::array<std::uint8_t, all_text_size()>& text, std::size_t at,
                                const message_text* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        text[at++] = lines[i].length;
        for (std::uint8_t b = 0; b < lines[i].length; ++b) {
            text[at++] = lines[i].bytes[b];
        }
        if (line_ends_stored) {
            text[at++] = 0x0D;
            text[at++] = 0x0A;
        }
    }
    return at;
}

constexpr std::array<std::uint8_t, all_text_size()> make_text() {
    std::array<std::uint8_t, all_text_size()> text{};
    std::size_t at = put_lines(text, 0, banner_lines, banner_line_count);
    for (const step_source& source : sources) {
        at = put_lines(text, at, source.lines, source.line_count);
    }
    return text;
}

constexpr std::array<step, step_count> make_steps() {
    std::array<step, step_count> made{};
    std::size_t at = text_size(banner_lines, banner_line_count);
    for (std::size_t i = 0; i < step_count; ++i) {
        const step_source& source = sources[i];
        made[i] = {static_cast<std::uint16_t>(at),
                   source.line_count,
                   source.close,
                   {source.next[0], source.next[1], source.next[2]}};
        at += text_size(source.lines, source.line_count);
    }
    return made;
}

constexpr std::array<std::uint8_t, all_text_size()> text = make_text();

} // namespace

const std::uint8_t* const story_text = text.data();

constexpr std::array<step, step_count> steps = make_steps();

// The table is a tree rooted at the opening scene, or the build stops at the
// step that breaks it (story_rules.hpp).
static_assert(story_rules::is_a_tree(steps));

} // namespace game
