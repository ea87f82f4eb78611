// Adds the source onto the target (glow over a rendered scene).
#property _MainTex texture black
#blend One One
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
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).rgb, 0.0);
}
