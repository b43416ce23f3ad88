#include "story.hpp"

namespace game {

const char* const step_names[step_count] = {
    "opening",    "remember",   "patriarch",      "chase",      "shielded",
    "tunnel",     "bus",        "light",          "way_out",    "boulder",
    "stumbled",   "lord",       "businessman",    "cookie",     "verdict",
    "cookie_god", "greeting",   "world_collapse", "cirrhosis",  "water_and_food",
    "depression", "torn_apart", "wifi",           "first_post", "memes"};

} // namespace game
