/*
 * Sets and advances a particle's state with a simple Euler step. ResetIt sets position, motion and
 * size, and ResetColor sets colour and fade, independently of each other.
 */
#include "gfx/Particle.h"

void Particle::ResetIt(float X, float Y, float XSpeed, float YSpeed, float XAcc, float YAcc,
                       float sngResetSize) {
    sngX = X;
    sngY = Y;
    sngXSpeed = XSpeed;
    sngYSpeed = YSpeed;
    sngXAccel = XAcc;
    sngYAccel = YAcc;
    sngSize = sngResetSize;
}

void Particle::ResetColor(float sngRed, float sngGreen, float sngBlue, float sngAlpha,
                          float sngDecay) {
    sngR = sngRed;
    sngG = sngGreen;
    sngB = sngBlue;
    sngA = sngAlpha;
    sngAlphaDecay = sngDecay;
}

void Particle::UpdateParticle(float sngTime) {
    // Position moves with the speed from before this step. With speed 2, acceleration 1 and time
    // 1, x gains 2 and the speed then becomes 3.
    sngX += sngXSpeed * sngTime;
    sngY += sngYSpeed * sngTime;
    sngXSpeed += sngXAccel * sngTime;
    sngYSpeed += sngYAccel * sngTime;
    // Alpha is not clamped and may fall below zero.
    sngA -= sngAlphaDecay * sngTime;
}
