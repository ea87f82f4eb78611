// The level's silhouette mask from the silhouette camera's image (terrain drawn dark over white): 1 in open
// air, 0 inside solid terrain, soft at the edges so lights can leave a rim on the terrain's outline. Four
// bilinear reads half a texel off the centre average a 3x3 neighbourhood (a tent filter), so the mask's
// outline has no stair steps when the composite magnifies it to the screen.
#property _MainTex texture white
#blend off
#ztest Always
#zwrite off
#vertex
in vec3 a_position;
in vec2 a_texcoord;
out vec2 v_uv;
void main() {
    vec2 h = 0.5 / vec2(textureSize(_MainTex, 0));
    vec3 c = texture(_MainTex, v_uv + vec2(-h.x, -h.y)).rgb + texture(_MainTex, v_uv + vec2(h.x, -h.y)).rgb +
             texture(_MainTex, v_uv + vec2(-h.x, h.y)).rgb + texture(_MainTex, v_uv + vec2(h.x, h.y)).rgb;
    float air = smoothstep(0.2, 0.65, dot(c * 0.25, vec3(0.299, 0.587, 0.114)));
    fragColor = vec4(air, air, air, 1.0);
}
