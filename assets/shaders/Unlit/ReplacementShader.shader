// What the ambient camera draws instead of each renderer's own shader, chosen by its RenderType: glowing
// sprites keep their colour (they become the soft halo), lights add nothing, everything else is black.
#property _MainTex texture white
#property _Color color 1 1 1 1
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
    vec4 t = texture(_MainTex, v_uv) * v_color * _Color;
    fragColor = vec4(t.rgb * t.a, 0.0);
}
