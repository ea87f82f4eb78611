// Draws a sprite or skeleton as a flat near-black shape (its texture's alpha only), for foreground
// silhouettes of creatures drawn in colour elsewhere.
#property _MainTex texture white
#property _Color color 0.02 0.04 0.05 1
#subshader RenderType=Transparent Queue=Transparent
#blend One OneMinusSrcAlpha
#ztest Always
#zwrite off
#vertex
uniform mat4 u_MatrixVP;
uniform vec4 _MainTex_ST;
in vec3 a_position;
in vec2 a_texcoord;
in vec4 a_color;
out vec2 v_uv;
out float v_alpha;
void main() {
    v_uv = a_texcoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_alpha = a_color.a;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in float v_alpha;
out vec4 fragColor;
void main() {
    float a = texture(_MainTex, v_uv).a * v_alpha * _Color.a;
    fragColor = vec4(_Color.rgb * a, a);
}
