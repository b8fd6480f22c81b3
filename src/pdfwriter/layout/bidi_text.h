// Right-to-left text (Hebrew; Arabic has no bundled face) put in the order it is drawn in, by the
// Unicode bidirectional algorithm (FriBidi). Texts are laid out and broken into lines in the order
// they were typed; each line is reordered as it is drawn, as the algorithm asks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// Whether `utf8` holds a right-to-left letter or a bidirectional formatting character, so that its
// drawn order may differ from its typed order.
bool NeedsReordering(std::string_view utf8);

// One line of `utf8` in visual order, left to right: right-to-left runs reversed, numbers and
// left-to-right text inside them kept left to right, brackets mirrored. The paragraph direction
// is that of the first strong letter (left to right when there is none). The bidirectional
// formatting characters are applied and then left out.
std::string VisualOrder(std::string_view utf8);

// The embedding level of each byte of `utf8` (that of the character it belongs to) by the same
// algorithm and paragraph direction: even left to right, odd right to left.
std::vector<uint8_t> BidiLevels(std::string_view utf8);

// `utf8` without its bidirectional formatting characters: what copying the line gives.
std::string WithoutBidiFormatting(std::string_view utf8);

}  // namespace pdf
