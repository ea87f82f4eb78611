// The light as the scene will see it, worked out once per light-map pixel (the composite then reads it
// once): the light map where there is open air; inside solid terrain only a thin rim of light along the
// outline, so silhouettes stay dark and read as shapes against the lit air.
#property _MainTex texture black
#property _RimStrength float 0.9
#property _TerrainDarkness float 0.55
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
uniform sampler2D _LevelSilhouette;
uniform float _RimStrength;
uniform float _TerrainDarkness;
uniform float _meshLightShadowOffset;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec3 light = texture(_MainTex, v_uv).rgb;
    float air = texture(_LevelSilhouette, v_uv).r;
    // How close open air is: sample around the pixel; the offset grows with the shadow distance setting.
    float d = 0.004 + 0.002 * _meshLightShadowOffset;
    float near = 0.0;
    near += texture(_LevelSilhouette, v_uv + vec2(d, 0.0)).r;
    near += texture(_LevelSilhouette, v_uv - vec2(d, 0.0)).r;
    near += texture(_LevelSilhouette, v_uv + vec2(0.0, d)).r;
    near += texture(_LevelSilhouette, v_uv - vec2(0.0, d)).r;
    near *= 0.25;
    float rim = clamp(near - air, 0.0, 1.0);
    vec3 inside = light * _TerrainDarkness + light * rim * _RimStrength;
    fragColor = vec4(mix(inside, light, air), 1.0);
}
