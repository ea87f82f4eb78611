// Filled terrain under the level's curves: vertex colour times _Color. It reads no texture: the fill is
// flat colour, and a texture read per pixel of terrain is a large share of a software rasteriser's frame.
// Drawn in the transparent queue so that sorting layers order it among the sprites; tagged Opaque for
// replacement cameras (silhouettes draw it as solid ground).
#property _Color color 1 1 1 1
#subshader RenderType=Opaque Queue=Transparent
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
