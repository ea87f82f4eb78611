// Filled terrain under the level's curves: vertex colour times _Color, optionally textured. Drawn in the
// transparent queue so that sorting layers order it among the sprites; tagged Opaque for replacement
// cameras (silhouettes draw it as solid ground).
#property _MainTex texture white
#property _Color color 1 1 1 1
#subshader RenderType=Opaque Queue=Transparent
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
out vec4 v_color;
void main() {
    v_uv = a_texcoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * v_color * vec4(_Color.rgb * _Color.a, _Color.a);
}
