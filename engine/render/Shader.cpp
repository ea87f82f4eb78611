/*
 * Turns shader text into passes with render state and GLSL source, compiles each keyword
 * combination into a GL program on first use, and binds a program with its textures and uniform
 * values for a draw. Create runs Parse, which makes no GL calls; Bind asks Variant for the
 * program, and Variant calls Compile when the combination is new. Compiled variants are cached in
 * the pass and dropped when the GL context generation changes. Property values come from the
 * property block, then the material, then the globals, then the shader's own defaults.
 */
#include "engine/render/Shader.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace lw {

namespace {

bool ParseBlend(const std::string& word, BlendFactor& out) {
    static const std::pair<const char*, BlendFactor> NAMES[] = {
        {"Zero", BlendFactor::Zero},         {"One", BlendFactor::One},
        {"SrcColor", BlendFactor::SrcColor}, {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
        {"DstColor", BlendFactor::DstColor}, {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
        {"SrcAlpha", BlendFactor::SrcAlpha}, {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
        {"DstAlpha", BlendFactor::DstAlpha}, {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
    };
    for (auto& [n, f] : NAMES)
        if (word == n) {
            out = f;
            return true;
        }
    return false;
}

GLenum ToGl(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum ToGl(CompareFunction f) {
    switch (f) {
    case CompareFunction::Always:
        return GL_ALWAYS;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::LEqual:
        return GL_LEQUAL;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::GEqual:
        return GL_GEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::Never:
        return GL_NEVER;
    }
    return GL_ALWAYS;
}

// A named queue may carry an offset: "Transparent+10" leaves "+10" for atoi and gives 3010, and
// "Geometry-1" gives 1999. Text with no known name is read as a plain number, so "2500" gives 2500
// and a misspelt name gives 0.
int ParseQueue(const std::string& text) {
    static const std::pair<const char*, int> NAMES[] = {
        {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000}, {"Overlay", 4000}};
    for (auto& [n, q] : NAMES) {
        std::string name = n;
        if (text.rfind(name, 0) == 0) {
            std::string rest = text.substr(name.size());
            return q + (rest.empty() ? 0 : std::atoi(rest.c_str()));
        }
    }
    return std::atoi(text.c_str());
}

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    // The size test must come first: for a name shorter than the suffix, s.size() - n would wrap
    // around.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

} // namespace

ShaderProperties& Shader::Globals() {
    static ShaderProperties globals;
    return globals;
}

Shader::~Shader() {
    if (!gl::Available()) return;
    // Programs of an earlier context are left alone: they went with it, and their numbers may now
    // name other programs.
    for (auto& p : _passes)
        if (p.generation == gl::Generation())
            for (auto& [k, prog] : p.variants)
                if (prog.id) gl::DeleteProgram(prog.id);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    return Resources::Cached<Shader>("shader:" + name, [&]() -> std::shared_ptr<Shader> {
        std::string path = Resources::FindFile("shaders/" + name, {".shader"});
        if (path.empty()) {
            Log::Error("[Shader::Find] No shader named {0}", name);
            return nullptr;
        }
        auto text = Resources::LoadText("shaders/" + name + ".shader");
        if (!text) return nullptr;
        return Create(name, *text);
    });
}

// Returns null when the text does not parse. GLSL errors do not show here: the stages are compiled
// when a variant is first bound, so a shader with broken GLSL is created and then fails in Bind.
std::shared_ptr<Shader> Shader::Create(const std::string& name, const std::string& text) {
    auto s = std::make_shared<Shader>();
    s->_name = name;
    if (!s->Parse(text)) return nullptr;
    // A shader that reads the clock changes its picture every frame even when nothing else moves.
    s->_usesTime = text.find("_Time") != std::string::npos;
    return s;
}

// The first word of a line decides what it is. A directive listed here is consumed, even in the
// middle of a stage; other lines go to the current stage, so GLSL's own #if and #define pass
// through. Lines before a pass's first #vertex or #fragment are ignored.
bool Shader::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Pass* pass = nullptr;
    std::string* stage = nullptr;
    // State or stage lines before any #subshader go to a pass made here, so a single-pass file can
    // do without that line.
    auto ensurePass = [&] {
        if (!pass) {
            _passes.emplace_back();
            pass = &_passes.back();
        }
    };
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string head;
        words >> head;
        auto fail = [&](const char* what) {
            Log::Error("[Shader::Parse] {0} line {1}: {2}", _name, lineNo, what);
            return false;
        };
        if (head == "#subshader") {
            _passes.emplace_back();
            pass = &_passes.back();
            // stage still points into the previous pass; without the reset, text before the next
            // #vertex would be added to that pass.
            stage = nullptr;
            std::string tag;
            while (words >> tag) {
                // "Queue=Transparent+10" splits at the first '='. Words end at white space, so a
                // tag cannot contain a space, and a repeated key keeps its last value.
                auto eq = tag.find('=');
                if (eq == std::string::npos) return fail("tag without '='");
                pass->tags[tag.substr(0, eq)] = tag.substr(eq + 1);
            }
            if (auto it = pass->tags.find("Queue"); it != pass->tags.end()) pass->queue = ParseQueue(it->second);
        } else if (head == "#property") {
            std::string prop, type;
            words >> prop >> type;
            if (type == "texture") {
                // Stays "white" when the line names no texture, as the failed read leaves def
                // unchanged.
                std::string def = "white";
                words >> def;
                _defaultTextures[prop] = def;
            } else if (type == "float") {
                float v = 0;
                words >> v;
                _defaults.SetFloat(prop, v);
            } else if (type == "color" || type == "vector") {
                Vec4 v;
                words >> v.x >> v.y >> v.z >> v.w;
                _defaults.SetVector(prop, v);
            } else {
                return fail("unknown property type");
            }
        } else if (head == "#keywords") {
            // Order matters: a keyword's place in this list is its bit in the variant key, and
            // Variant looks at only the first 64. The list serves all passes of the shader.
            std::string k;
            while (words >> k)
                _keywords.push_back(k);
        } else if (head == "#blend") {
            ensurePass();
            std::string a, b;
            words >> a >> b;
            if (a == "off") {
                pass->blend = false;
            } else if (!ParseBlend(a, pass->src) || !ParseBlend(b, pass->dst)) {
                return fail("unknown blend factor");
            }
        } else if (head == "#ztest") {
            ensurePass();
            std::string f;
            words >> f;
            static const std::pair<const char*, CompareFunction> NAMES[] = {
                {"Always", CompareFunction::Always}, {"Less", CompareFunction::Less},
                {"LEqual", CompareFunction::LEqual}, {"Equal", CompareFunction::Equal},
                {"GEqual", CompareFunction::GEqual}, {"Greater", CompareFunction::Greater},
                {"Never", CompareFunction::Never}};
            bool found = false;
            for (auto& [n, c] : NAMES)
                if (f == n) {
                    pass->zTest = c;
                    found = true;
                }
            if (!found) return fail("unknown depth test");
        } else if (head == "#zwrite") {
            ensurePass();
            std::string v;
            words >> v;
            pass->zWrite = v == "on";
        } else if (head == "#cull") {
            ensurePass();
            std::string v;
            words >> v;
            // A word other than back or front, or none, turns culling off without a parse error.
            pass->cull = v == "back" ? CullMode::Back : v == "front" ? CullMode::Front : CullMode::Off;
        } else if (head == "#vertex") {
            ensurePass();
            stage = &pass->vertex;
        } else if (head == "#fragment") {
            ensurePass();
            stage = &pass->fragment;
        } else if (stage) {
            *stage += line;
            *stage += '\n';
        }
    }
    if (_passes.empty()) {
        Log::Error("[Shader::Parse] {0} has no program", _name);
        return false;
    }
    // One pass without both stages rejects the whole shader, even when the others are complete.
    for (auto& p : _passes)
        if (p.vertex.empty() || p.fragment.empty()) {
            Log::Error("[Shader::Parse] {0} lacks a vertex or fragment stage", _name);
            return false;
        }
    return true;
}

// Looks at the first pass only; a missing tag gives an empty string.
std::string Shader::Tag(const std::string& key) const {
    if (_passes.empty()) return "";
    auto it = _passes.front().tags.find(key);
    return it == _passes.front().tags.end() ? "" : it->second;
}

// The first match in file order wins. The pointer leads into this shader, so it must not outlive
// it.
const Shader::Pass* Shader::PassWithTag(const std::string& key, const std::string& value) const {
    for (auto& p : _passes) {
        auto it = p.tags.find(key);
        if (it != p.tags.end() && it->second == value) return &p;
    }
    return nullptr;
}

const std::string& Shader::DefaultTextureName(const std::string& property) const {
    static const std::string WHITE = "white";
    auto it = _defaultTextures.find(property);
    return it == _defaultTextures.end() ? WHITE : it->second;
}

// Needs a GL context. The header goes before the stage text and supplies the #version line, which
// GLSL wants first, so shader files must not carry their own; one #define per enabled keyword
// follows it. Failures are logged and return before the id is set.
Shader::Program Shader::Compile(const Pass& pass, const std::vector<std::string>& defines) const {
    Program prog;
    std::string header =
        gl::IsGles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    for (auto& d : defines)
        header += "#define " + d + " 1\n";
    auto compile = [&](GLenum type, const std::string& body) -> GLuint {
        GLuint s = gl::CreateShader(type);
        std::string src = header + body;
        const char* p = src.c_str();
        gl::ShaderSource(s, 1, &p, nullptr);
        gl::CompileShader(s);
        GLint ok = 0;
        gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
            Log::Error("[Shader::Compile] {0} ({1}): {2}", _name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                       log);
            gl::DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, pass.vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, pass.fragment);
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        return prog;
    }
    GLuint id = gl::CreateProgram();
    gl::AttachShader(id, vs);
    gl::AttachShader(id, fs);
    // Attribute locations take effect only at linking, so they are set before it. Vertex data must
    // use the same numbers: 0 for position, 1 for texture coordinates, 2 for colour.
    gl::BindAttribLocation(id, 0, "a_position");
    gl::BindAttribLocation(id, 1, "a_texcoord");
    gl::BindAttribLocation(id, 2, "a_color");
    gl::LinkProgram(id);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(id, sizeof log, nullptr, log);
        Log::Error("[Shader::Compile] {0} does not link: {1}", _name, log);
        gl::DeleteProgram(id);
        return prog;
    }
    prog.id = id;
    GLint count = 0;
    gl::GetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        gl::GetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        Uniform u;
        u.name = name;
        u.location = gl::GetUniformLocation(id, name);
        u.type = type;
        // Each 2D sampler takes the next texture unit, so two samplers use units 0 and 1. Bind
        // puts the texture on that same unit.
        if (type == GL_SAMPLER_2D) u.unit = unit++;
        if (u.location >= 0) prog.uniforms.push_back(std::move(u));
    }
    return prog;
}

const Shader::Program* Shader::Variant(const Pass& pass, const ShaderInputs& inputs) const {
    // Ids of a replaced context are worthless, so they are forgotten rather than deleted, and
    // variants are compiled again on demand.
    if (pass.generation != gl::Generation()) {
        pass.variants.clear();
        pass.generation = gl::Generation();
    }
    // One bit per keyword in list order: with keywords A, B and C, having A and C on gives 1 + 4 =
    // 5. A keyword is on when the globals, the material or the block enables it; none of them can
    // switch off what another enabled.
    uint64_t key = 0;
    for (size_t i = 0; i < _keywords.size() && i < 64; ++i) {
        const std::string& k = _keywords[i];
        bool on = Globals().IsKeywordEnabled(k) || (inputs.material && inputs.material->IsKeywordEnabled(k)) ||
                  (inputs.block && inputs.block->IsKeywordEnabled(k));
        if (on) key |= 1ull << i;
    }
    auto it = pass.variants.find(key);
    if (it == pass.variants.end()) {
        std::vector<std::string> defines;
        for (size_t i = 0; i < _keywords.size() && i < 64; ++i)
            if (key & (1ull << i)) defines.push_back(_keywords[i]);
        // A failed compile is stored as well, so it is logged once and not retried at every draw
        // in this context.
        it = pass.variants.emplace(key, Compile(pass, defines)).first;
    }
    return it->second.id ? &it->second : nullptr;
}

// Returns false before touching any render state when there is no context or no working program;
// the caller has nothing to draw with then.
bool Shader::Bind(const Pass& pass, const ShaderInputs& in) const {
    if (!gl::Available()) return false;
    const Program* prog = Variant(pass, in);
    if (!prog) return false;
    gl::UseProgram(prog->id);

    // With these factors a source alpha of 1 gives source * 1 + target * 0, which is the source
    // itself, so opaque input looks the same with blending off. Other pairs, such as One with One,
    // still need the target's colour.
    const bool over = pass.dst == BlendFactor::OneMinusSrcAlpha &&
                      (pass.src == BlendFactor::One || pass.src == BlendFactor::SrcAlpha);
    if (pass.blend && !(in.opaque && over)) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(ToGl(pass.src), ToGl(pass.dst), ToGl(pass.src), ToGl(pass.dst));
    } else {
        gl::Disable(GL_BLEND);
    }
    // GL writes no depth while the depth test is disabled, so a pass with Always that writes depth
    // still needs the test on.
    if (pass.zTest == CompareFunction::Always && !pass.zWrite) {
        gl::Disable(GL_DEPTH_TEST);
    } else {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(ToGl(pass.zTest));
    }
    gl::DepthMask(pass.zWrite ? GL_TRUE : GL_FALSE);
    if (pass.zWrite) ++_depthWrites;
    if (pass.cull == CullMode::Off) {
        gl::Disable(GL_CULL_FACE);
    } else {
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(pass.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }

    auto lookup = [&](const std::string& name) -> const ShaderProperties::Value* {
        if (in.block)
            if (auto* v = in.block->Find(name)) return v;
        if (in.material)
            if (auto* v = in.material->Find(name)) return v;
        if (auto* v = Globals().Find(name)) return v;
        return _defaults.Find(name);
    };
    // For _MainTex, a texture in the block beats the one passed with the draw, which beats the
    // material's.
    auto textureFor = [&](const std::string& name) -> const Texture* {
        if (in.block)
            if (auto* v = in.block->Find(name))
                if (auto* t = std::get_if<std::shared_ptr<Texture>>(v); t && *t) return t->get();
        if (in.mainTexture && name == "_MainTex") return in.mainTexture;
        if (auto* v = lookup(name))
            if (auto* t = std::get_if<std::shared_ptr<Texture>>(v); t && *t) return t->get();
        return nullptr;
    };

    // Values are written again at every bind because GL keeps them in the program: a property this
    // material lacks would otherwise show the previous material's value.
    for (const Uniform& u : prog->uniforms) {
        const std::string& n = u.name;
        if (u.type == GL_FLOAT_MAT4) {
            const Mat4* m = n == "u_MatrixVP"  ? &in.viewProjection
                            : n == "u_MatrixV" ? &in.view
                            : n == "u_MatrixP" ? &in.projection
                                               : nullptr;
            if (m) gl::UniformMatrix4fv(u.location, 1, GL_FALSE, m->m);
            continue;
        }
        if (u.type == GL_SAMPLER_2D) {
            const Texture* t = textureFor(n);
            uint32_t handle = t ? t->Handle() : 0;
            // A missing texture, or one whose handle is 0, gives way to the property's default, so
            // the unit does not keep the previous draw's texture.
            if (!handle) handle = Texture2D::Default(DefaultTextureName(n))->Handle();
            gl::ActiveTexture(GL_TEXTURE0 + u.unit);
            gl::BindTexture(GL_TEXTURE_2D, handle);
            gl::Uniform1i(u.location, u.unit);
            continue;
        }
        // The built-in names are tested before the lookup, so a property called _Time or
        // _ScreenParams has no effect. A name that matches nothing is sent as zeros.
        Vec4 v{};
        if (n == "_Time") {
            float t = static_cast<float>(Time::GameTime());
            // At 10 seconds this is (0.5, 10, 20, 30).
            v = {t / 20, t, 2 * t, 3 * t};
        } else if (n == "_ScreenParams") {
            v = {in.targetWidth, in.targetHeight, 1 + 1 / in.targetWidth, 1 + 1 / in.targetHeight};
        } else if (EndsWith(n, "_TexelSize")) {
            // The 10 characters cut off are the suffix, so "_MainTex_TexelSize" asks for
            // "_MainTex". A 256x128 texture gives (1/256, 1/128, 256, 128); no texture gives four
            // ones.
            const Texture* t = textureFor(n.substr(0, n.size() - 10));
            float w = t ? static_cast<float>(t->Width()) : 1, h = t ? static_cast<float>(t->Height()) : 1;
            v = {1 / w, 1 / h, w, h};
        } else if (auto* val = lookup(n)) {
            // A float fills all four parts, so it also serves a uniform declared as a vector.
            if (auto* f = std::get_if<float>(val))
                v = {*f, *f, *f, *f};
            else if (auto* vec = std::get_if<Vec4>(val))
                v = *vec;
        } else if (EndsWith(n, "_ST")) {
            // Scale 1 and offset 0 leave texture coordinates unchanged when no one has set the
            // property.
            v = {1, 1, 0, 0};
        }
        // The declared type decides how much of v is sent: a vec2 takes x and y, an int the
        // truncated x, so 2.9 arrives as 2.
        switch (u.type) {
        case GL_FLOAT:
            gl::Uniform1f(u.location, v.x);
            break;
        case GL_FLOAT_VEC2:
            gl::Uniform2f(u.location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            gl::Uniform3f(u.location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            gl::Uniform4f(u.location, v.x, v.y, v.z, v.w);
            break;
        case GL_INT:
        case GL_BOOL:
            gl::Uniform1i(u.location, static_cast<int>(v.x));
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace lw
