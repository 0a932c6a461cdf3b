#pragma once
// Stacks the active children of its object in a column (Vertical, from the top) or a row
// (Horizontal, from the left), each at its own size along the axis (its sizeDelta), with spacing
// and padding; on the cross axis children stretch to the padded width (or height) unless
// expandCrossAxis is off. With fitContent the object's own length follows its children, so a
// ScrollList's content grows with its rows. The group drives its children's anchors and
// positions: move a child by reordering it, not through its transform.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sk {

enum class LayoutAxis { Vertical, Horizontal };

class LayoutGroup : public Component {
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    float spacing = 0.0f;
    glm::vec4 padding{0.0f};   // left, right, top, bottom
    bool expandCrossAxis = true;
    bool fitContent = false;

    // The length the children need along the axis, padding included.
    float PreferredLength() const;
    // Sets the children's anchors and positions (the layout pass then places them).
    void Arrange() const;
};

}  // namespace sk
