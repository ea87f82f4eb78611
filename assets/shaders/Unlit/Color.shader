// A flat colour (_Color times the vertex colour), opaque, for debug shapes and tests.
#property _Color color 1 1 1 1
#subshader RenderType=Opaque Queue=Geometry
#blend off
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
    fragColor = vec4(_Color.rgb, 1.0) * v_color;
}
