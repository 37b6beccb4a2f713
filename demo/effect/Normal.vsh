// A normal particle other than rain. The manager has moved, sized and coloured it; what is left is to spin it.

#include "Prologue.inc"

dcl_position  v0
dcl_color     v1 // alpha, red, green, blue
dcl_texcoord1 v2
dcl_texcoord2 v3
#define timeAlive     v2.x
#define rotationSpeed v2.y
#define cornerAngle   v3.x
#define scaledSize    v3.y // 0.3 times the size

def c2, 3.33333333, 0, 0, 0
#define kUnscale c2.x

m4x4    centre, v0, g_mWorld
mov     colour, v1.yzwx
mul     width, scaledSize, kUnscale
mul     spin, timeAlive, rotationSpeed

#include "FaceCamera.inc"
#include "Corner.inc"
