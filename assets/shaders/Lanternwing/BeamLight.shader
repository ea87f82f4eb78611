// A light beam in the light map: the beam's texture as its falloff, times its colour and _LightStrength.
// UseHardLight = 1 sharpens the soft sides into a crisp shaft (a hard ray through a crack).
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _LightStrength float 1
#property UseHardLight float 0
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
uniform float UseHardLight;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float a = texture(_MainTex, v_uv).a * v_color.a * _Color.a;
    float hard = smoothstep(0.12, 0.22, a) * 0.8;
    a = mix(a, hard, clamp(UseHardLight, 0.0, 1.0));
    fragColor = vec4(v_color.rgb * _Color.rgb * a * clamp(_LightStrength, 0.0, 2.0), 0.0);
}
