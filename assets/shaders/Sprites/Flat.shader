// Flat-coloured quads (large untextured UI panels, full-screen skies and dimmers): vertex colour times _Color,
// premultiplied alpha, the same result as Sprites/Default over a white texel without reading a texture.
#property _Color color 1 1 1 1
#subshader RenderType=Transparent Queue=Transparent
#blend One OneMinusSrcAlpha
#ztest Always
#zwrite off
#vertex
uniform mat4 u_MatrixVP;
in vec3 a_position;
in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform vec4 _Color;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color * vec4(_Color.rgb * _Color.a, _Color.a);
}
