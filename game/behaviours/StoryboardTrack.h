#pragma once
// StoryboardTrack: moves one object of a film's storyboard scene through keyed positions, sizes and opacities
// on the scene's own clock, so a film is data: the scene places our art, skeletons and lights, and each moving
// object carries its track. Positions pass smoothly through their keys (a Catmull-Rom curve through x and y;
// z stays where the scene put it); sizes and opacities ease between keys. Before the first key an object holds
// its first value, after the last key its last. A gentle bob and a steady spin make things breathe.
//
// Keys: path (t, x, y), size (t, factor of the authored scale), fade (t, opacity of every sprite on the object
// and below it), dim (t, factor of the light map's fill colour, on a camera with the light map: how much of
// the dark scene shows where no light falls). t is seconds from the scene's start.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class MeshLightSettings;
class SpriteRenderer;

class StoryboardTrack final : public Component {
    LW_COMPONENT(StoryboardTrack)
public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    /// Places everything at seconds into the track (Update calls it with the time since Start).
    void Seek(double seconds);

    std::vector<Vec3> path;
    std::vector<Vec2> size;
    std::vector<Vec2> fade;
    std::vector<Vec2> dim;
    /// Height of the bob in units and its cycles per second.
    float bob = 0;
    float bobSpeed = 0.5f;
    /// Degrees per second about z.
    float spin = 0;

    /// The position on path at t (x, y), for tests and tools.
    static Vec2 PathAt(const std::vector<Vec3>& keys, double t);
    /// The eased value of (t, value) keys at t; fallback when there are none.
    static float ValueAt(const std::vector<Vec2>& keys, double t, float fallback);

private:
    double _time = 0;
    bool _started = false;
    Vec3 _baseScale{1, 1, 1};
    float _baseZ = 0;
    float _bobPhase = 0;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<float> _spriteAlpha;
    MeshLightSettings* _lightSettings = nullptr;
    Color _fill;
};

} // namespace lw
