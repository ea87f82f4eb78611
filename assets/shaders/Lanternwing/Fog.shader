// Moving fog: soft value noise in two octaves drifting with game time at (_MoveSpeedX, _MoveSpeedY), its edges
// frayed by _EdgeDistort and faded out towards the quad's rim, tinted _FogColor and scaled by _Intensity.
#property _FogColor color 1 1 1 1
#property _Intensity float 1
#property _EdgeDistort float 0.05
#property _MoveSpeedX float 0.5
#property _MoveSpeedY float 0
#subshader RenderType=Transparent Queue=Transparent
#blend SrcAlpha OneMinusSrcAlpha
#ztest Always
#zwrite off
#vertex
uniform mat4 u_MatrixVP;
in vec3 a_position;
in vec2 a_texcoord;
in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_texcoord;
    v_color = a_color;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform vec4 _Time;
uniform vec4 _FogColor;
uniform float _Intensity;
uniform float _EdgeDistort;
uniform float _MoveSpeedX;
uniform float _MoveSpeedY;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec2 drift = vec2(_MoveSpeedX, _MoveSpeedY) * _Time.y * 0.25;
    vec2 p = v_uv * vec2(3.0, 1.5) - drift;
    float n = noise(p) * 0.65 + noise(p * 2.3 + 7.0) * 0.35;
    vec2 edge = abs(v_uv - 0.5) * 2.0 + (n - 0.5) * _EdgeDistort * 4.0;
    // The frayed rim, and under it a plain fade to nothing at the quad's own border: the noise may push the
    // frayed edge outwards, but never up to the quad's straight sides.
    vec2 border = abs(v_uv - 0.5) * 2.0;
    float rim = (1.0 - smoothstep(0.3, 1.0, edge.x)) * (1.0 - smoothstep(0.15, 1.0, edge.y)) *
                (1.0 - smoothstep(0.8, 1.0, border.x)) * (1.0 - smoothstep(0.7, 1.0, border.y));
    float a = clamp(n * rim * _Intensity, 0.0, 1.0) * _FogColor.a * v_color.a;
    fragColor = vec4(_FogColor.rgb * v_color.rgb, a);
}
