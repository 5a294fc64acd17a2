#pragma once
// A movement state of the on-foot character. States hold no data of their
// own (everything lives on the Character), so one instance of each serves
// every character of the program.
namespace wh {

class Character;

class ICharacterState {
 public:
  virtual ~ICharacterState() = default;
  virtual void OnEnter(Character& character) = 0;
  virtual void OnExit(Character& character) = 0;
  virtual void Update(Character& character) = 0;
  virtual void ToState(Character& character, ICharacterState* state) = 0;
};

}  // namespace wh
