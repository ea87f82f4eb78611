#pragma once
// Authoring tools for a level's depth layers. They act when a level is edited or assembled, never in play:
// BackgroundElement places one piece of background art by its share of the level's depth (z, fog tint,
// sorting order); the three layer markers sort their art into the matching sorting layer, give midground
// sprites colliders (midground art is solid) and take them from foreground art (which never collides).

#include "engine/core/Component.h"

namespace lw {

class LevelSettings;

class BackgroundElement final : public Component {
    LW_COMPONENT(BackgroundElement)
public:
    /// amount 0 is the nearest depth, 1 the farthest; with the level's settings (found in the scenes when
    /// none is given).
    void UpdateEditor(float amount, const LevelSettings* settings = nullptr);
};

class BackgroundLayer final : public Component {
    LW_COMPONENT(BackgroundLayer)
public:
    void EditorUpdate();
};

class MidgroundLayer final : public Component {
    LW_COMPONENT(MidgroundLayer)
public:
    void EditorUpdate();
};

class ForegroundLayer final : public Component {
    LW_COMPONENT(ForegroundLayer)
public:
    void EditorUpdate();
};

} // namespace lw
