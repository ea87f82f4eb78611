// A waterfall: the sprite's painted sheet of water with bright streaks that fall down through it without end.
// The fall is driven by the material's _MainTex offset (its y grows with game time, set every frame by the
// waterfall's texture mover); the streaks are laid out in world space, so they need no wrapping texture region.
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _StreakColor color 0.8 0.95 1 0.7
#property _StreakScale color 2.5 0.35 0 0
#subshader RenderType=Transparent Queue=Transparent
#blend One OneMinusSrcAlpha
#ztest Always
#zwrite off
#vertex
uniform mat4 u_MatrixVP;
in vec3 a_position;
in vec2 a_texcoord;
in vec4 a_color;
out vec2 v_uv;
out vec3 v_world;
out vec4 v_color;
void main() {
    v_uv = a_texcoord;
    v_world = a_position;
    v_color = a_color;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _StreakColor;
uniform vec4 _StreakScale;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_color;
out vec4 fragColor;
float Hash(float n) { return fract(sin(n * 127.1) * 43758.5453); }
// One layer of falling streaks: narrow columns, each with its own phase and length.
float Streaks(vec2 p, float seed) {
    float column = floor(p.x);
    float h = Hash(column + seed);
    float within = abs(fract(p.x) - 0.5) * 2.0;
    float width = 1.0 - smoothstep(0.15 + 0.3 * h, 0.75, within);
    float run = fract(p.y + h * 7.0);
    float body = smoothstep(0.0, 0.25, run) * (1.0 - smoothstep(0.45 + 0.3 * Hash(column * 3.1 + seed), 1.0, run));
    return width * body;
}
void main() {
    vec4 sheet = texture(_MainTex, v_uv) * v_color;
    vec4 tint = vec4(_Color.rgb * _Color.a, _Color.a);
    sheet *= tint;
    float fall = _MainTex_ST.w;
    vec2 p = vec2(v_world.x * _StreakScale.x, v_world.y * _StreakScale.y + fall);
    float s = Streaks(p, 0.0) * 0.8 + Streaks(p * vec2(1.7, 1.3) + vec2(0.37, fall * 0.6), 11.0) * 0.5;
    vec3 rgb = sheet.rgb + _StreakColor.rgb * _StreakColor.a * s * sheet.a;
    fragColor = vec4(min(rgb, vec3(sheet.a)), sheet.a);
}
