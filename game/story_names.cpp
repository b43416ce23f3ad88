/*
 * Expands the story's step list into strings, indexed like step_name's values.
 */
#include "story.hpp"

namespace game {

#define TYRYMBUM_STEP_NAME(name, ...) #name,
const char* const step_names[step_count] = {
    TYRYMBUM_STORY_STEPS(TYRYMBUM_STEP_NAME, TYRYMBUM_STEP_NAME)};
#undef TYRYMBUM_STEP_NAME

} // namespace game
