#pragma once
// One point of a particle effect: position, speed and acceleration in pixels per time unit,
// a size, and a colour whose alpha fades by a fixed amount per time unit.

struct Particle {
    float sngX = 0.0f;
    float sngY = 0.0f;
    float sngXSpeed = 0.0f;
    float sngYSpeed = 0.0f;
    float sngXAccel = 0.0f;
    float sngYAccel = 0.0f;
    float sngSize = 0.0f;
    float sngR = 0.0f;  // colour, 0 … 1
    float sngG = 0.0f;
    float sngB = 0.0f;
    float sngA = 0.0f;           // alpha, 0 … 1; the particle is dead at 0 or below
    float sngAlphaDecay = 0.0f;  // alpha lost per time unit

    void ResetIt(float X, float Y, float XSpeed, float YSpeed, float XAcc, float YAcc,
                 float sngResetSize);
    void ResetColor(float sngRed, float sngGreen, float sngBlue, float sngAlpha, float sngDecay);
    // Advances by sngTime time units: position with the old speed, then speed, then alpha.
    void UpdateParticle(float sngTime);
};
