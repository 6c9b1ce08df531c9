/*
 * Fills the table with step times rising from 0 to 0.256 seconds, copied once at construction.
 */
#include "PmStepTimeTable.h"
#include <algorithm>

PmStepTimeTable::PmStepTimeTable()
{
    // More than numSteps entries would not compile; fewer would compile and leave the last steps
    // at 0 seconds.
    static constexpr float steps[numSteps] {
        0.0f,   0.0005f, 0.001f, 0.002f, 0.003f, 0.005f, 0.007f, 0.01f,  0.011f, 0.013f,
        0.015f, 0.017f,  0.019f, 0.02f,  0.023f, 0.025f, 0.029f, 0.03f,  0.031f, 0.035f,
        0.037f, 0.04f,   0.041f, 0.043f, 0.045f, 0.047f, 0.05f,  0.053f, 0.055f, 0.059f,
        0.06f,  0.061f,  0.065f, 0.067f, 0.07f,  0.071f, 0.073f, 0.075f, 0.079f, 0.08f,
        0.083f, 0.085f,  0.09f,  0.095f, 0.097f, 0.1f,   0.105f, 0.11f,  0.113f, 0.115f,
        0.12f,  0.125f,  0.128f, 0.135f, 0.155f, 0.175f, 0.195f, 0.215f, 0.235f, 0.256f
    };
    std::copy (std::begin (steps), std::end (steps), seconds);
}
