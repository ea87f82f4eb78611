#pragma once
// Shader: a GLSL program asset with its render state, tags and keywords, loaded by name from
// assets/shaders/<name>.shader ("Sprites/Default" -> assets/shaders/Sprites/Default.shader) or made from text.
//
// File format (directives start a line; everything else is GLSL):
//   #property _MainTex texture white     default of a property (texture white|black|gray, float v, color r g b a)
//   #keywords MULTI_SHADOW HARD          keywords that make variants (each enabled one is #defined)
//   #subshader RenderType=Light Queue=Transparent
//                                        starts a sub-shader with tags; a file without one has a single one
//   #blend One OneMinusSrcAlpha          blend factors (or "#blend off"); Zero One SrcColor OneMinusSrcColor
//                                        DstColor OneMinusDstColor SrcAlpha OneMinusSrcAlpha DstAlpha OneMinusDstAlpha
//   #ztest Always|Less|LEqual|Equal|GEqual|Greater    #zwrite on|off    #cull off|back|front
//   #vertex / #fragment                  the two stages of the current sub-shader
// Vertex inputs: a_position (vec3, world space), a_texcoord (vec2), a_color (vec4, premultiplied).
// Built-in uniforms: u_MatrixVP, u_MatrixV, u_MatrixP, _Time (t/20, t, 2t, 3t), _ScreenParams (w, h, 1+1/w,
// 1+1/h), <tex>_ST (scale xy, offset zw; default 1 1 0 0), <tex>_TexelSize (1/w, 1/h, w, h).
// Other uniforms take, in this order, the renderer's property block, the material, the global values, the
// shader's #property default. The version line (330 core or 300 es) is added when compiling.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShaderProperties.h"

namespace lw {

class Texture;

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha
};
enum class CompareFunction { Always, Less, LEqual, Equal, GEqual, Greater, Never };
enum class CullMode { Off, Back, Front };

/// Everything a draw needs to fill a program's uniforms.
struct ShaderInputs {
    const ShaderProperties* block = nullptr;
    const ShaderProperties* material = nullptr;
    /// Overrides _MainTex (a sprite's atlas, a glyph page, a blit source).
    const Texture* mainTexture = nullptr;
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    float targetWidth = 1;
    float targetHeight = 1;
    /// The draw covers only opaque texels at full colour alpha: a pass that blends "over" (One or SrcAlpha,
    /// OneMinusSrcAlpha) leaves blending off, which gives the same pixels for less work.
    bool opaque = false;
};

class Shader final {
public:
    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;
        int unit = -1;
    };
    struct Program {
        unsigned id = 0;
        std::vector<Uniform> uniforms;
    };
    struct Pass {
        std::map<std::string, std::string> tags;
        bool blend = true;
        BlendFactor src = BlendFactor::One;
        BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
        CompareFunction zTest = CompareFunction::LEqual;
        bool zWrite = false;
        CullMode cull = CullMode::Off;
        std::string vertex;
        std::string fragment;
        int queue = 3000;
        /// Compiled variants by the bit set of enabled keywords (bit i = the shader's keyword i).
        mutable std::map<uint64_t, Program> variants;
        mutable uint64_t generation = 0;
    };

    /// The shader asset by name, cached; null (and a logged error) when missing or broken.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// A shader from source text in the format above; null (and a logged error) on a parse error.
    static std::shared_ptr<Shader> Create(const std::string& name, const std::string& text);

    const std::string& Name() const { return _name; }
    const std::vector<Pass>& Passes() const { return _passes; }
    /// The first sub-shader's value of a tag ("RenderType"), or "".
    std::string Tag(const std::string& key) const;
    /// The render queue of the first sub-shader (Background 1000, Geometry 2000, Transparent 3000, Overlay 4000).
    int RenderQueue() const { return _passes.empty() ? 3000 : _passes.front().queue; }
    /// The sub-shader whose tag key has this value (replacement rendering); null when none has.
    const Pass* PassWithTag(const std::string& key, const std::string& value) const;
    const std::vector<std::string>& KeywordNames() const { return _keywords; }
    const ShaderProperties& Defaults() const { return _defaults; }
    /// Counts binds of passes that write depth (a depth buffer nothing wrote into since its clear needs no
    /// second clear).
    static uint64_t DepthWrites() { return _depthWrites; }
    /// Whether the shader reads _Time (it animates by itself).
    bool UsesTime() const { return _usesTime; }
    const std::string& DefaultTextureName(const std::string& property) const;

    /// Binds the pass's program variant for the enabled keywords, sets its state and uniforms; false when
    /// the variant does not compile.
    bool Bind(const Pass& pass, const ShaderInputs& inputs) const;

    // Values every shader sees unless its material or property block sets them.
    static void SetGlobalFloat(const std::string& name, float v) { Globals().SetFloat(name, v); }
    static void SetGlobalInt(const std::string& name, int v) { Globals().SetInt(name, v); }
    static void SetGlobalVector(const std::string& name, Vec4 v) { Globals().SetVector(name, v); }
    static void SetGlobalColor(const std::string& name, Color c) { Globals().SetColor(name, c); }
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> t) {
        Globals().SetTexture(name, std::move(t));
    }
    static float GetGlobalFloat(const std::string& name) { return Globals().GetFloat(name); }
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name) { return Globals().GetTexture(name); }
    static void EnableKeyword(const std::string& k) { Globals().EnableKeyword(k); }
    static void DisableKeyword(const std::string& k) { Globals().DisableKeyword(k); }
    static bool IsKeywordEnabled(const std::string& k) { return Globals().IsKeywordEnabled(k); }
    static ShaderProperties& Globals();
    /// Drops every global value and keyword (between tests, on shutdown).
    static void ClearGlobals() { Globals().Clear(); }

    ~Shader();

private:
    bool Parse(const std::string& text);
    const Program* Variant(const Pass& pass, const ShaderInputs& inputs) const;
    Program Compile(const Pass& pass, const std::vector<std::string>& defines) const;

    std::string _name;
    bool _usesTime = false;
    static inline uint64_t _depthWrites = 0;
    std::vector<Pass> _passes;
    std::vector<std::string> _keywords;
    ShaderProperties _defaults;
    std::map<std::string, std::string> _defaultTextures;
};

} // namespace lw
