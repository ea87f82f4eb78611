// Copies the source image unchanged (blits and the end of a camera's image chain).
#property _MainTex texture black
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
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
