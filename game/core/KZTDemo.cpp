/*
 * Keeps no state of its own: each call goes straight to the GameManager instance, with its
 * argument unchanged.
 */
#include "game/core/KZTDemo.h"

#include "game/core/GameManager.h"

void KZTDemo::TaskComplete() {
    GameManager::Instance().TaskComplete();
}
void KZTDemo::GameLoose(int index) {
    GameManager::Instance().GameLoose(index);
}
void KZTDemo::PauseTimer() {
    GameManager::Instance().PauseTimer();
}
void KZTDemo::ResumeTimer() {
    GameManager::Instance().ResumeTimer();
}
