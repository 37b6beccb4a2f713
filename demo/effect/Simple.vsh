// A simple particle. It was written once, at its birth; its place and look follow from its age.
//
// The technique defines GROWTH: the share of its size that a particle gains from birth to death.

#include "Prologue.inc"

dcl_position  v0 // at birth, in the model's frame
dcl_normal    v1 // velocity
dcl_color1    v2 // acceleration
dcl_color     v3 // red, green, blue, alpha
dcl_texcoord0 v4
#define birthStamp    v0.w
#define size          v1.w
#define life          v2.w
#define rotationSpeed v4.x
#define cornerAngle   v4.y

def c2, GROWTH, 0, 0, 0
#define kGrowth c2.x

def c3, 0.05, 20, 48, 4
#define kHistoryStep        c3.x // seconds between two recent matrices
#define kHistoryRate        c3.y // its reciprocal
#define kLastPair           c3.z // the last matrix but one
#define kRegistersPerMatrix c3.w

#define age      r9.x // seconds
#define progress r9.y // 0 at birth, 1 at death
#define alive    r9.z // 0 or 1
#define inModel  r10

// No age passes both tests for an unwritten entry, whose life is 0.
add     age, g_fCurrStamp.x, -birthStamp
sge     r0.x, age, kZero
slt     r0.y, age, life
mul     alive, r0.x, r0.y

// The unborn and the dead go on at age 0, which keeps their numbers finite whatever the stamp.
mul     age, age, alive
max     r0.x, life, kTiny
rcp     r0.x, r0.x
mul     progress, age, r0.x

// start + (velocity + acceleration * age / 2) * age
mul     r0.x, age, kHalf
mul     r1.xyz, v2, r0.x
add     r1.xyz, r1, v1
mad     inModel.xyz, r1, age, v0
mov     inModel.w, kOne

m4x4    centre, inModel, g_mWorld
mov     r0.x, g_bDynamicFDM.x
if_ne   r0.x, kZero
#include "Trail.inc"
endif

// The width equals the size in mid-life. Taking it away hides a particle.
add     r0.x, progress, -kHalf
mul     r0.x, r0.x, kGrowth
mad     width, r0.x, size, size
mul     width, width, alive
mul     spin, age, rotationSpeed

// alpha * (1 - progress^2)
mad     r0.x, progress, -progress, kOne
mov     colour.xyz, v3
mul     colour.w, v3.w, r0.x

#include "FaceCamera.inc"
#include "Corner.inc"
