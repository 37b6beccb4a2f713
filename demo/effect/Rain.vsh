// A raindrop: a streak along its velocity, turned about that line to face the camera.

#include "Prologue.inc"

dcl_position  v0
dcl_color     v1 // alpha, red, green, blue
dcl_texcoord0 v2
dcl_texcoord1 v3 // velocity x and y
dcl_texcoord2 v4 // velocity z in y
#define dropWidth   v2.x
#define dropLength  v2.y
#define cornerAngle v4.x

m4x4    centre, v0, g_mWorld
mov     colour, v1.yzwx

// r1 = the velocity in the world. A drop at rest counts as falling.
mov     r0.xy, v3
mov     r0.z, v4.y
m3x3    r1.xyz, r0, g_mWorld
dp3     r0.x, r1, r1
slt     r0.x, r0.x, kTiny
add     r1.y, r1.y, -r0.x

// The sprite's bottom edge leads.
nrm     r2.xyz, r1
mul     upward.xyz, -r2, dropLength

// Square to both the streak and the line of sight. A drop that heads straight for the camera has no width.
add     r0.xyz, cameraPosition, -centre
crs     r1.xyz, r2, r0
dp3     r0.x, r1, r1
max     r0.x, r0.x, kTiny
rsq     r0.x, r0.x
mul     r0.x, r0.x, dropWidth
mul     across.xyz, r1, r0.x

#include "Corner.inc"
