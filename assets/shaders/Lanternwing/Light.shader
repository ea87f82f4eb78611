// A light drawn into the light map: a soft radial blob (the sprite's texture) times its colour and
// _LightStrength, added onto the darkness. Light meshes live on the "Light" layer, which only the light
// camera draws.
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _LightStrength float 1
#subshader RenderType=Light Queue=Transparent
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
uniform float _LightStrength;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec4 t = texture(_MainTex, v_uv);
    // Premultiplied or straight, the blob's brightness is its alpha: a smooth falloff to zero at the rim.
    float a = t.a * v_color.a * _Color.a;
    fragColor = vec4(v_color.rgb * _Color.rgb * a * clamp(_LightStrength, 0.0, 2.0), 0.0);
}
