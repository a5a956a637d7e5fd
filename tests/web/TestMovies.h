#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/swf/SwfBuilder.h"

// Movies for the Flash tests, written bit by bit as the SWF format lays them out.
class BitWriter {
 public:
  void Put(std::uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back((value >> i) & 1);
  }
  void PutSigned(std::int32_t value, int bits) { Put(static_cast<std::uint32_t>(value), bits); }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out((bits_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// DefineShape 1: a rectangle of width × height pixels at the origin, filled with rgb.
inline std::vector<std::uint8_t> FilledRectangle(int width, int height, std::uint32_t rgb) {
  const int w = width * 20, h = height * 20, bits = 17;
  BitWriter bounds;
  bounds.Put(bits, 5);
  for (int v : {0, w, 0, h}) bounds.PutSigned(v, bits);
  std::vector<std::uint8_t> body{1, 0};  // shape id 1
  const auto rect = bounds.Bytes();
  body.insert(body.end(), rect.begin(), rect.end());
  body.insert(body.end(), {1, 0x00, std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8),
                           std::uint8_t(rgb), 0, 0x10});  // one solid fill, no lines, 1/0 bits
  BitWriter records;
  records.Put(0b000011, 6);  // style change: fill style 0, move to
  records.Put(bits, 5);
  records.PutSigned(0, bits);
  records.PutSigned(0, bits);
  records.Put(1, 1);  // fill style 0 := 1
  const int edge[4][2] = {{w, 0}, {0, h}, {-w, 0}, {0, -h}};
  for (const auto& [dx, dy] : edge) {
    records.Put(0b11, 2);  // straight edge
    records.Put(bits - 2, 4);
    records.Put(0, 1);                // not a general line
    records.Put(dx == 0 ? 1 : 0, 1);  // vertical?
    records.PutSigned(dx == 0 ? dy : dx, bits);
  }
  records.Put(0, 6);  // end of shape
  const auto shape = records.Bytes();
  body.insert(body.end(), shape.begin(), shape.end());
  return body;
}

// An ActionScript 1 movie of frameCount frames at perSecond frames a second on a stage of
// width × height pixels, filled with a rectangle of colour rgb, whose last frame stops the movie.
// An ActionScript 3 movie has no frame scripts for the frame reports to use.
inline std::vector<std::uint8_t> CountingMovie(int frameCount, int perSecond, int width = 400,
                                               int height = 300, std::uint32_t rgb = 0xCC2020,
                                               bool actionScript3 = false) {
  SwfBuilder builder;
  builder.Stage(width, height).Frames(std::uint16_t(frameCount), std::uint8_t(perSecond));
  if (actionScript3) builder.Tag(69, {0x08, 0, 0, 0});  // FileAttributes: ActionScript 3
  builder.Tag(9, {0x20, 0x40, 0x60});                   // SetBackgroundColor
  builder.Tag(2, FilledRectangle(width, height, rgb));
  builder.Tag(26, {0x02, 1, 0, 1, 0});  // PlaceObject2: shape 1 at depth 1
  for (int i = 0; i < frameCount; ++i) {
    if (i == frameCount - 1 && !actionScript3) builder.Tag(12, {0x07, 0x00});  // DoAction: Stop
    builder.ShowFrame();
  }
  return builder.End().Fws();
}

// ActionScript 1 actions, as a DoAction tag holds them.
class Actions {
 public:
  Actions& GetUrl(const std::string& url, const std::string& target) {
    std::vector<std::uint8_t> strings(url.begin(), url.end());
    strings.push_back(0);
    strings.insert(strings.end(), target.begin(), target.end());
    strings.push_back(0);
    return Action(0x83, strings);
  }
  // flash.external.ExternalInterface.call(function, argument), its result dropped.
  Actions& CallExternalInterface(const std::string& function, const std::string& argument) {
    PushString(argument).PushString(function).PushInt(2);
    PushString("flash").Action(0x1C);                     // GetVariable
    PushString("external").Action(0x4E);                  // GetMember
    PushString("ExternalInterface").Action(0x4E);         // GetMember
    return PushString("call").Action(0x52).Action(0x17);  // CallMethod, Pop
  }
  std::vector<std::uint8_t> DoAction() const {
    auto body = bytes_;
    body.push_back(0);  // End
    return body;
  }

 private:
  Actions& PushString(const std::string& text) {
    std::vector<std::uint8_t> value{0};  // type: string
    value.insert(value.end(), text.begin(), text.end());
    value.push_back(0);
    return Action(0x96, value);
  }
  Actions& PushInt(std::int32_t number) {
    const auto n = static_cast<std::uint32_t>(number);
    return Action(0x96, {7, std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                         std::uint8_t(n >> 24)});  // type: 32-bit integer
  }
  Actions& Action(std::uint8_t code, const std::vector<std::uint8_t>& payload = {}) {
    bytes_.push_back(code);
    if (code >= 0x80) {  // actions from 0x80 on carry a length and a payload
      bytes_.push_back(std::uint8_t(payload.size()));
      bytes_.push_back(std::uint8_t(payload.size() >> 8));
      bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    }
    return *this;
  }

  std::vector<std::uint8_t> bytes_;
};

// An ActionScript 1 movie like CountingMovie whose first frame runs actions.
inline std::vector<std::uint8_t> MovieRunning(const Actions& actions, int frameCount = 12,
                                              int perSecond = 24) {
  SwfBuilder builder;
  builder.Stage(400, 300).Frames(std::uint16_t(frameCount), std::uint8_t(perSecond));
  builder.Tag(2, FilledRectangle(400, 300, 0x2020CC));
  builder.Tag(26, {0x02, 1, 0, 1, 0});  // PlaceObject2: shape 1 at depth 1
  builder.Tag(12, actions.DoAction());
  for (int i = 0; i < frameCount; ++i) {
    if (i == frameCount - 1) builder.Tag(12, {0x07, 0x00});  // DoAction: Stop
    builder.ShowFrame();
  }
  return builder.End().Fws();
}
