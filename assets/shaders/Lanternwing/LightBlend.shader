// The ambient glow (the creatures' soft halo, drawn at a quarter of the screen size) blurred at its own
// size, so the glow spreads beyond the shapes; the composite adds it over the scene.
#property _MainTex texture black
#property _GlowStrength float 0.8
#blend off
#ztest Always
#zwrite off
#vertex
in vec3 a_position;
in vec2 a_texcoord;
out vec2 v_uv;
void main() {
    v_uv = a_texcoord;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform float _GlowStrength;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec2 px = vec2(1.0) / vec2(textureSize(_MainTex, 0));
    vec3 c = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) c += texture(_MainTex, v_uv + vec2(x, y) * px * 1.5).rgb;
    fragColor = vec4(c / 9.0 * _GlowStrength, 1.0);
}
