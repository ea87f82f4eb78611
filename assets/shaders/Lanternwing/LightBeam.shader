// A light beam's shaft in the scene: the pale beam texture added onto what lies behind it, with two layers of
// fine dust motes drifting down through it; _BlendValue (a slow 0..1..0 swing) cross-fades the two layers so
// the dust seems to glint, and _Strength scales the whole beam. Beams share this material; their strength
// comes from each renderer's property block.
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _Strength float 1
#property _BlendValue float 0
#subshader RenderType=Transparent Queue=Transparent
#blend One One
#ztest Always
#zwrite off
#vertex
uniform mat4 u_MatrixVP;
uniform vec4 _MainTex_ST;
in vec3 a_position;
in vec2 a_texcoord;
in vec4 a_color;
out vec2 v_uv;
out vec2 v_world;
out vec4 v_color;
void main() {
    v_uv = a_texcoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_world = a_position.xy;
    v_color = a_color;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Strength;
uniform float _BlendValue;
uniform vec4 _Time;
in vec2 v_uv;
in vec2 v_world;
in vec4 v_color;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
// Sparse soft motes on a grid of cells, one mote per lucky cell.
float Motes(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p) - 0.5;
    float lucky = step(0.82, Hash(cell));
    vec2 offset = vec2(Hash(cell + 3.1), Hash(cell + 7.7)) - 0.5;
    float d = length(f - offset * 0.6);
    return lucky * smoothstep(0.18, 0.0, d);
}
void main() {
    vec4 t = texture(_MainTex, v_uv);
    float shaft = t.a * v_color.a * _Color.a;
    float time = _Time.y;
    float a = Motes(v_world * 6.0 + vec2(0.0, time * 0.35));
    float b = Motes(v_world * 7.3 + vec2(3.7, time * 0.22));
    float dust = mix(a, b, _BlendValue) * shaft;
    vec3 c = v_color.rgb * _Color.rgb * (shaft * 0.32 + dust * 0.9) * clamp(_Strength, 0.0, 2.0);
    fragColor = vec4(c, 0.0);
}
