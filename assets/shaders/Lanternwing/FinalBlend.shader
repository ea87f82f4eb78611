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
uniform float _meshLightShadowOffset;
in vec3 a_position;
in vec2 a_texcoord;
out vec2 v_uv;
out vec2 v_east;
out vec2 v_west;
out vec2 v_north;
out vec2 v_south;
void main() {
    // How close open air is: four neighbours around the pixel, their offset growing with the shadow distance
    // setting. The neighbours' coordinates are worked out here and interpolated, so each texture read takes
    // its coordinate straight from a varying (the rasteriser's fast sampling path).
    float d = 0.004 + 0.002 * _meshLightShadowOffset;
    v_uv = a_texcoord;
    v_east = a_texcoord + vec2(d, 0.0);
    v_west = a_texcoord - vec2(d, 0.0);
    v_north = a_texcoord + vec2(0.0, d);
    v_south = a_texcoord - vec2(0.0, d);
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform sampler2D _LevelSilhouette;
uniform float _RimStrength;
uniform float _TerrainDarkness;
in vec2 v_uv;
in vec2 v_east;
in vec2 v_west;
in vec2 v_north;
in vec2 v_south;
out vec4 fragColor;
void main() {
    vec3 light = texture(_MainTex, v_uv).rgb;
    float air = texture(_LevelSilhouette, v_uv).r;
    float near = texture(_LevelSilhouette, v_east).r + texture(_LevelSilhouette, v_west).r +
                 texture(_LevelSilhouette, v_north).r + texture(_LevelSilhouette, v_south).r;
    near *= 0.25;
    float rim = clamp(near - air, 0.0, 1.0);
    vec3 inside = light * _TerrainDarkness + light * rim * _RimStrength;
    fragColor = vec4(mix(inside, light, air), 1.0);
}
