#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// Image indexes of the tree's built-in images; user icons and then the
// library icons follow them.
namespace TreeImage {
inline constexpr int None = -1;
inline constexpr int Group = 0;
inline constexpr int Subgroup = 1;
inline constexpr int SubItemG = 2;
inline constexpr int SubItemI = 3;
inline constexpr int SubItemO = 4;
inline constexpr int SubItemC = 5;
inline constexpr int Event = 6;
inline constexpr int Command = 7;
inline constexpr int ListItem = 8;
inline constexpr int ListGroup = 9;
inline constexpr int Broadcast = 10;
inline constexpr int Watch = 11;
inline constexpr int PushButton = 12;
inline constexpr int PublicVar = 13;
inline constexpr int SubItemB = 14;
inline constexpr int BroadcastOut = 15;
inline constexpr int BuiltInCount = 16;
} // namespace TreeImage

// The tree's image list `ImageLst`: 24 x 24 images with alpha. It lives as
// long as the program; images are only ever appended, so an index handed out
// stays valid even after the library forgets the type it was made for. The
// built-in pictures and the user icons are painted when first asked for, not
// at start-up (on the project's thread, like every use of the project).
class TreeImages {
public:
    static constexpr int IconSize = 24;

    TreeImages();

    int count() const { return int(Images.size()); }
    // A blank image for an index that is not in the list.
    QImage image(int index) const;
    // Scales to 24 x 24 with the icon resampler (keeping the alpha channel),
    // also an image that has that size already, and appends; returns the index.
    int append(const QImage& image);
    // Loads a PNG file and appends it; a missing, unreadable or too large file
    // gives a blank icon so that the type can still be used, and `problem`
    // (when given) says why for the last two.
    int AddLibraryIcon(const QString& fileName, QString* problem = nullptr);

    // `OviraObjecsIconsCount`: the number of built-in images.
    int OviraObjecsIconsCount() const { return TreeImage::BuiltInCount; }
    // `UserIconsDataLst`: one line per user icon, a code, "-" and a name.
    const QStringList& UserIconsDataLst() const { return UserIconLines; }
    // 0xFFFF for a built-in image, else the code of the user icon.
    int ImageIndexToIconCode(int image) const;
    // The image of a user icon code; -1 for 0xFFFF or an unknown code.
    int IconCodeToImageIndex(int code) const;

private:
    mutable std::vector<QImage> Images; // a null built-in or user icon is not painted yet
    QStringList UserIconLines;
};
