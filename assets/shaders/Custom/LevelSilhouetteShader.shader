// The level's silhouette mask from the silhouette camera's image (terrain drawn dark over white): 1 in open
// air, 0 inside solid terrain, soft at the edges so lights can leave a rim on the terrain's outline. Terrain
// outlines fade over a thin fringe, so the image already carries a gradient across the edge; the ramp keeps
// that gradient whole (a narrower one would make a hard, stair-stepped edge of it again) and the composite's
// bilinear magnification turns it into a smooth outline on screen.
#property _MainTex texture white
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
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, v_uv).rgb;
    float air = smoothstep(0.08, 0.92, dot(c, vec3(0.299, 0.587, 0.114)));
    fragColor = vec4(air, air, air, 1.0);
}
