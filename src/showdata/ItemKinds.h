#pragma once

#include <string_view>

#include "showdata/ShowFormat.h"

// The kind of item each file extension stands for (lower case, with its dot). The picture
// extensions are those the picture loader reads.
struct ItemExtension {
  std::string_view extension;
  TItemKind kind;
};

inline constexpr ItemExtension kItemExtensions[] = {
    {".bmp", ikPicture},  {".ico", ikPicture},  {".wmf", ikPicture},  {".emf", ikPicture},
    {".jpg", ikPicture},  {".jpeg", ikPicture}, {".gif", ikPicture},  {".png", ikPicture},
    {".webp", ikPicture}, {".tif", ikPicture},  {".tiff", ikPicture}, {".heic", ikPicture},
    {".heif", ikPicture}, {".avif", ikPicture}, {".jxl", ikPicture},  {".swf", ikFlash},
    {".avi", ikVideo},    {".mpg", ikVideo},    {".mpeg", ikVideo},   {".mp4", ikVideo},
    {".mkv", ikVideo},    {".mov", ikVideo},    {".wmv", ikVideo},    {".webm", ikVideo},
    {".ogv", ikVideo},    {".htm", ikWebsite},  {".html", ikWebsite},
};
