// A pool of water drawn on its surface strip: aqua at the wobbling top edge, deepening with depth, with a
// bright rim along the surface and slow light ripples drifting through the body. No texture needed; the strip's
// v coordinate is 1 along the top edge and 0 at the bottom.
#property _MainTex texture white
#property _Color color 1 1 1 1
#property _SurfaceColor color 0.36 0.78 0.84 0.62
#property _DeepColor color 0.02 0.12 0.18 0.9
#property _RimColor color 0.85 0.98 1 0.9
#subshader RenderType=Transparent Queue=Transparent
#blend One OneMinusSrcAlpha
#ztest Always
#zwrite off
#vertex
uniform mat4 u_MatrixVP;
in vec3 a_position;
in vec2 a_texcoord;
in vec4 a_color;
out vec2 v_uv;
out vec3 v_world;
out vec4 v_color;
void main() {
    v_uv = a_texcoord;
    v_world = a_position;
    v_color = a_color;
    gl_Position = u_MatrixVP * vec4(a_position, 1.0);
}
#fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _SurfaceColor;
uniform vec4 _DeepColor;
uniform vec4 _RimColor;
uniform vec4 _Time;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float depth = clamp(1.0 - v_uv.y, 0.0, 1.0);
    vec4 body = mix(_SurfaceColor, _DeepColor, smoothstep(0.0, 0.85, depth));
    // Light bands wandering through the water, fading out towards the bottom.
    float t = _Time.y;
    float ripple = sin(v_world.x * 2.3 + t * 1.1 + sin(v_world.y * 1.7 - t * 0.6) * 1.5);
    ripple *= sin(v_world.x * 0.9 - t * 0.7 + v_world.y * 2.1);
    float caustic = smoothstep(0.55, 1.0, ripple) * (1.0 - depth) * 0.35;
    // The rim hugs the top edge, so it rides on the waves.
    float rim = smoothstep(0.955, 1.0, v_uv.y);
    float glint = 0.5 + 0.5 * sin(v_world.x * 6.0 - t * 2.0);
    vec3 rgb = body.rgb + _RimColor.rgb * caustic;
    float alpha = body.a;
    rgb = mix(rgb, _RimColor.rgb, rim * (0.65 + 0.35 * glint));
    alpha = mix(alpha, _RimColor.a, rim);
    vec4 tex = texture(_MainTex, v_uv) * v_color * _Color;
    alpha *= tex.a;
    fragColor = vec4(rgb * tex.rgb * alpha, alpha);
}
