// The built-in lens profiles. Radii are normalised to half the width of the
// sensor the curve was measured on; every curve passes within 0.01 of (1, 1).
#include "lens/LensTableData.h"

namespace kelvaro {

// The tables keep the layout of the tables they are.
// clang-format off
namespace {

// Point set A, 29 points.
constexpr float kIdealA[] = {
    0.007496f, 0.0254f, 0.06297f, 0.1004f, 0.1379f, 0.1754f, 0.2129f, 0.2504f,
    0.2878f, 0.3253f, 0.3628f, 0.4003f, 0.4378f, 0.4753f, 0.5127f, 0.5877f,
    0.6627f, 0.7376f, 0.8126f, 0.8876f, 0.9625f, 1.0f, 1.0375f, 1.1124f,
    1.1874f, 1.2624f, 1.3373f, 1.4123f, 1.4872f,
};
// Set A, used by rows 1 and 19. Near the centre the ratio is 0.01813 / 0.007496 ≈ 2.42, close to
// row 1's S * K = 0.7998 * 3.0528 ≈ 2.44, which is the slope of S * atan(K * r) at r = 0. At r = 1
// that model gives 0.7998 * atan(3.0528) ≈ 1.003.
constexpr float kFisheyeA[] = {
    0.01813f, 0.0616f, 0.1506f, 0.2366f, 0.3165f, 0.3914f, 0.4587f, 0.5211f,
    0.5757f, 0.6257f, 0.6698f, 0.7094f, 0.7447f, 0.7756f, 0.804f, 0.8515f,
    0.891f, 0.9227f, 0.9497f, 0.9724f, 0.9916f, 1.0f, 1.0084f, 1.0233f,
    1.036f, 1.0474f, 1.0575f, 1.0668f, 1.0745f,
};

// Point set B, 28 points.
constexpr float kIdealB[] = {
    0.028f, 0.1028f, 0.1776f, 0.2523f, 0.3271f, 0.4019f, 0.4766f, 0.5514f,
    0.6262f, 0.7009f, 0.7757f, 0.8505f, 0.9252f, 1.0f, 1.0748f, 1.1495f,
    1.2243f, 1.2991f, 1.3738f, 1.4486f, 1.5234f, 1.5981f, 1.6729f, 1.7477f,
    1.8224f, 1.8972f, 1.972f, 2.0467f,
};
// Set B, shared by the circular fisheye rows 2 and 20. It reaches ideal radius 2.0467. Its
// first-point ratio is 0.0622 / 0.028 ≈ 2.22, against a first-segment S * K = 0.8212 * 2.7609 ≈
// 2.27.
constexpr float kFisheyeB[] = {
    0.0622f, 0.2242f, 0.3716f, 0.4983f, 0.6039f, 0.6891f, 0.7584f, 0.8149f,
    0.861f, 0.8992f, 0.9308f, 0.9576f, 0.9807f, 1.0f, 1.017f, 1.0311f,
    1.0443f, 1.0556f, 1.066f, 1.0749f, 1.0834f, 1.0905f, 1.0975f, 1.1032f,
    1.1046f, 1.1145f, 1.1192f, 1.1235f,
};

// Point set C, 16 points.
constexpr float kIdealC[] = {
    0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
    0.9f, 1.0f, 1.5f, 2.0f, 5.0f, 6.0f, 8.0f, 10.0f,
};
// Set C matches its ideal set point for point, an identity curve out to radius 10. Row 3, a
// rectilinear lens, uses it with the polynomial curve kind and all its arctangent segments zero.
constexpr float kFisheyeC[] = {
    0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
    0.9f, 1.0f, 1.5f, 2.0f, 5.0f, 6.0f, 8.0f, 10.0f,
};

// Point set D, 27 points.
constexpr float kIdealD[] = {
    0.005848f, 0.02924f, 0.05848f, 0.11696f, 0.1754f, 0.2339f, 0.2924f, 0.3509f,
    0.4094f, 0.4678f, 0.5263f, 0.5848f, 0.6433f, 0.7018f, 0.7602f, 0.8187f,
    0.8772f, 0.9357f, 1.0f, 1.05263f, 1.11111f, 1.2281f, 1.345f, 1.462f,
    1.5789f, 1.7544f, 1.92f,
};
// Set D, shared by rows 4, 12 and 15, whose numbers match apart from the name. Its 19th point is
// exactly (1, 1). The centre ratio is 0.01242 / 0.005848 ≈ 2.12, against S * K = 2.54 * 0.8378 ≈
// 2.13.
constexpr float kFisheyeD[] = {
    0.01242f, 0.0621f, 0.1229f, 0.2414f, 0.3504f, 0.449f, 0.535f, 0.6096f,
    0.6748f, 0.7308f, 0.7785f, 0.8202f, 0.8563f, 0.888f, 0.9155f, 0.9405f,
    0.961f, 0.9805f, 1.0f, 1.0135f, 1.0282f, 1.0517f, 1.0721f, 1.0894f,
    1.105f, 1.1215f, 1.136f,
};

// Point set E, 18 points.
constexpr float kIdealE[] = {
    0.0392f, 0.1106f, 0.1821f, 0.2536f, 0.325f, 0.3965f, 0.4679f, 0.5394f,
    0.6109f, 0.6823f, 0.7538f, 0.8253f, 0.8967f, 0.9682f, 1.0397f, 1.1111f,
    1.1826f, 1.4927f,
};
// Set E, used only by row 5, the row with three segments and splits 7 and 13. Its ideal steps are
// about 0.0714 apart, except the last, which jumps from 1.1826 to 1.4927.
constexpr float kFisheyeE[] = {
    0.0962f, 0.2646f, 0.413f, 0.5371f, 0.6385f, 0.7191f, 0.7836f, 0.8352f,
    0.8773f, 0.9109f, 0.9393f, 0.9637f, 0.9838f, 1.0005f, 1.0154f, 1.0287f,
    1.0398f, 1.0769f,
};

// Point set F, 17 points.
constexpr float kIdealF[] = {
    0.0722f, 0.1426f, 0.213f, 0.2835f, 0.3539f, 0.4243f, 0.4947f, 0.5651f,
    0.6356f, 0.706f, 0.7764f, 0.8468f, 0.9173f, 0.9877f, 1.0581f, 1.1285f,
    1.1989f,
};
// Set F, used only by row 6. No point lies on ideal radius 1; the nearest is (0.9877, 0.9977). The
// centre ratio is 0.1884 / 0.0722 ≈ 2.61, against S * K = 3.3492 * 0.7912 ≈ 2.65.
constexpr float kFisheyeF[] = {
    0.1884f, 0.3528f, 0.4897f, 0.6004f, 0.6885f, 0.7582f, 0.8132f, 0.858f,
    0.8941f, 0.9235f, 0.9474f, 0.9666f, 0.9834f, 0.9977f, 1.0112f, 1.0219f,
    1.0309f,
};

// Point set G, 20 points.
constexpr float kIdealG[] = {
    0.0926f, 0.1755f, 0.2584f, 0.3412f, 0.4241f, 0.507f, 0.5898f, 0.6727f,
    0.7556f, 0.8384f, 0.9213f, 1.0041f, 1.087f, 1.1699f, 1.2527f, 1.3356f,
    1.4185f, 1.5013f, 1.5842f, 1.6671f,
};
// Set G, used only by row 7. The centre ratio is 0.1652 / 0.0926 ≈ 1.78, against S * K = 1.996 *
// 0.9094 ≈ 1.82. Its fisheye radius passes 1 between ideal 0.9213 and 1.0041.
constexpr float kFisheyeG[] = {
    0.1652f, 0.3053f, 0.4325f, 0.5441f, 0.6396f, 0.7205f, 0.7886f, 0.8462f,
    0.895f, 0.9361f, 0.9716f, 1.0014f, 1.0272f, 1.0494f, 1.0686f, 1.0858f,
    1.1008f, 1.1138f, 1.1251f, 1.1353f,
};

// Point set H, 19 points.
constexpr float kIdealH[] = {
    0.0473f, 0.0945f, 0.189f, 0.2836f, 0.3781f, 0.4726f, 0.5672f, 0.6616f,
    0.7561f, 0.8507f, 0.9452f, 1.0f, 1.0397f, 1.1342f, 1.2287f, 1.3233f,
    1.4178f, 1.5123f, 1.6068f,
};
constexpr float kFisheyeH[] = {
    0.069f, 0.1367f, 0.2682f, 0.3915f, 0.5056f, 0.6081f, 0.7005f, 0.7817f,
    0.852f, 0.9158f, 0.9718f, 1.0f, 1.0204f, 1.0634f, 1.1024f, 1.1359f,
    1.1658f, 1.194f, 1.2196f,
};

// Point set I, 27 points.
constexpr float kIdealI[] = {
    0.014f, 0.1104f, 0.2067f, 0.3031f, 0.3995f, 0.4959f, 0.5923f, 0.6887f,
    0.7851f, 0.8814f, 0.9778f, 1.0742f, 1.1706f, 1.267f, 1.3634f, 1.4598f,
    1.5561f, 1.6525f, 1.7489f, 1.8453f, 1.9417f, 2.0381f, 2.1345f, 2.2308f,
    2.3272f, 2.4236f, 2.52f,
};
// Set I, used only by row 9, reaches ideal 2.52, the furthest of any set but the identity set C.
// By then the fisheye radius has flattened to 1.1767. S * K = 2.35 * 0.859 ≈ 2.02.
constexpr float kFisheyeI[] = {
    0.0275f, 0.2168f, 0.3875f, 0.5313f, 0.6483f, 0.7412f, 0.815f, 0.875f,
    0.9224f, 0.9615f, 0.9934f, 1.0203f, 1.0427f, 1.062f, 1.0782f, 1.0922f,
    1.1048f, 1.1155f, 1.1254f, 1.1342f, 1.142f, 1.1478f, 1.1555f, 1.1612f,
    1.1666f, 1.1716f, 1.1767f,
};

// Point set J, 18 points.
constexpr float kIdealJ[] = {
    0.01867f, 0.07523f, 0.1318f, 0.1883f, 0.2449f, 0.3015f, 0.358f, 0.4146f,
    0.4712f, 0.5277f, 0.5843f, 0.6408f, 0.6974f, 0.754f, 0.8105f, 0.8671f,
    0.9236f, 1.0f,
};
// Set J, shared by the zoom fisheye rows 10 and 23, focal 10 to 17. It ends at exactly (1, 1), so
// no point lies past the normalising radius. The centre ratio is 0.043 / 0.01867 ≈ 2.30, matching
// S * K = 2.81122 * 0.8169 ≈ 2.30.
constexpr float kFisheyeJ[] = {
    0.043f, 0.17f, 0.289f, 0.3969f, 0.4931f, 0.5743f, 0.6445f, 0.7045f,
    0.7557f, 0.7987f, 0.8364f, 0.8689f, 0.8973f, 0.9209f, 0.9416f, 0.9602f,
    0.9773f, 1.0f,
};

// Point set K, 19 points.
constexpr float kIdealK[] = {
    0.0563f, 0.1134f, 0.1706f, 0.2277f, 0.2849f, 0.342f, 0.3991f, 0.4563f,
    0.5134f, 0.5706f, 0.6277f, 0.6849f, 0.742f, 0.7991f, 0.8563f, 0.9134f,
    0.9706f, 1.0277f, 1.0849f,
};
// Set K, shared by rows 11 and 18. Those rows give the second segment a smaller K than the first,
// 3.406 against 3.589, so segment order does not follow K. The centre ratio is 0.1543 / 0.0563 ≈
// 2.74.
constexpr float kFisheyeK[] = {
    0.1543f, 0.2956f, 0.419f, 0.522f, 0.606f, 0.6748f, 0.7316f, 0.7787f,
    0.8185f, 0.8524f, 0.8817f, 0.9066f, 0.9288f, 0.9476f, 0.9647f, 0.98f,
    0.9935f, 1.0061f, 1.0174f,
};

// Point set L, 22 points.
constexpr float kIdealL[] = {
    0.0447f, 0.0685f, 0.1163f, 0.1641f, 0.2118f, 0.2596f, 0.3074f, 0.3551f,
    0.4029f, 0.4507f, 0.4984f, 0.5462f, 0.594f, 0.6417f, 0.6895f, 0.7373f,
    0.785f, 0.8328f, 0.8806f, 0.9283f, 0.9761f, 1.0239f,
};
// Set L, shared by rows 13 and 16, whose three segments have K falling from 3.6712 to 3.4008 while
// S rises from 0.7536 to 0.7788. Its last point, (1.0239, 1.0059), is the only one past 1.
constexpr float kFisheyeL[] = {
    0.1227f, 0.1869f, 0.3058f, 0.4088f, 0.4973f, 0.5728f, 0.636f, 0.6907f,
    0.7356f, 0.7756f, 0.8089f, 0.8386f, 0.8655f, 0.8885f, 0.9087f, 0.9275f,
    0.944f, 0.9588f, 0.9726f, 0.9845f, 0.9957f, 1.0059f,
};

// Point set M, 20 points.
constexpr float kIdealM[] = {
    0.0381f, 0.0882f, 0.1383f, 0.1884f, 0.2385f, 0.2886f, 0.3387f, 0.3888f,
    0.4389f, 0.489f, 0.5391f, 0.5892f, 0.6393f, 0.6894f, 0.7395f, 0.7896f,
    0.8397f, 0.8898f, 0.9399f, 0.99f,
};
// Set M, shared by rows 14 and 17, ends at (0.99, 0.9979), so no point reaches radius 1. The
// centre ratio is 0.1002 / 0.0381 ≈ 2.63, against S * K = 3.3784 * 0.7689 ≈ 2.60.
constexpr float kFisheyeM[] = {
    0.1002f, 0.225f, 0.3374f, 0.4366f, 0.5217f, 0.5938f, 0.6545f, 0.7056f,
    0.7497f, 0.788f, 0.821f, 0.8495f, 0.8758f, 0.8989f, 0.9192f, 0.9385f,
    0.9556f, 0.9716f, 0.9859f, 0.9979f,
};

// Point set N, 20 points.
constexpr float kIdealN[] = {
    0.0063f, 0.0808f, 0.1552f, 0.2296f, 0.3041f, 0.3785f, 0.4529f, 0.5274f,
    0.6018f, 0.6762f, 0.7507f, 0.8251f, 0.8995f, 0.9739f, 1.0484f, 1.1228f,
    1.1972f, 1.2717f, 1.3461f, 1.4205f,
};
// Set N, used only by row 21, starts very near the centre at 0.0063, with ratio 0.0129 / 0.0063 ≈
// 2.05 against S * K = 2.239 * 0.876 ≈ 1.96. The fisheye radius passes 1 between ideal 0.9739 and
// 1.0484.
constexpr float kFisheyeN[] = {
    0.0129f, 0.1568f, 0.2921f, 0.4147f, 0.5231f, 0.6154f, 0.6947f, 0.7617f,
    0.8185f, 0.8656f, 0.9056f, 0.9392f, 0.9678f, 0.9925f, 1.0132f, 1.0317f,
    1.0465f, 1.0595f, 1.0711f, 1.0813f,
};

// Point set O, 17 points.
constexpr float kIdealO[] = {
    0.0438f, 0.1134f, 0.183f, 0.2526f, 0.3222f, 0.3918f, 0.4614f, 0.531f,
    0.6006f, 0.6701f, 0.7397f, 0.8093f, 0.8789f, 0.9485f, 1.0181f, 1.0877f,
    1.1573f,
};
// Set O, used only by row 22, is nearly straight: fisheye over ideal falls from 0.0463 / 0.0438 ≈
// 1.06 to 1.1644 / 1.1573 ≈ 1.006. Row 22 pairs it with the polynomial kind and type 100, an
// ordinary fisheye; its first segment gives 2.855 * atan(0.364) ≈ 0.997 at radius 1.
constexpr float kFisheyeO[] = {
    0.0463f, 0.1207f, 0.1935f, 0.2654f, 0.3367f, 0.4067f, 0.4764f, 0.5446f,
    0.613f, 0.6806f, 0.7475f, 0.8144f, 0.8816f, 0.9495f, 1.0183f, 1.0896f,
    1.1644f,
};

}  // namespace

// clang-format off
const std::array<LensRow, kBuiltInLensCount> kLensRows = {{
//  name, ideal, fisheye, points, type, kind, half angle, stretch,
//  arctangent (K, S) per segment, split 1, split 2, reference half width, default camera, focal min, focal max
    {"Default full-frame (diagonal) fisheye", kIdealA, kFisheyeA, 29, 3, 3, 70.0f, 1.0f,
     {{{3.0528, 0.7998}, {0, 0}, {0, 0}}}, 0, 0, 0, 0, 0, 0},  // 1
    {"Default circular fisheye ", kIdealB, kFisheyeB, 28, 5, 3, 73.0f, 1.0f,
     {{{2.7609, 0.8212}, {3.0916, 0.7949}, {0, 0}}}, 13, 0, 938, 0, 0, 0},  // 2
    {"Default rectilinear lens", kIdealC, kFisheyeC, 16, 0, 1, 45.0f, 1.12f,
     {{{0, 0}, {0, 0}, {0, 0}}}, 0, 0, 0, 0, 0, 0},  // 3
    {"Bower 7.5/3.5 FISH-EYE MFT", kIdealD, kFisheyeD, 27, 1, 3, 67.5f, 1.0f,
     {{{2.54, 0.8378}, {2.6512, 0.826}, {0, 0}}}, 17, 0, 865, 3, 0, 0},  // 4
    {"Nikon Nikkor AF DX 10.5mm F/2.8G ED", kIdealE, kFisheyeE, 18, 3, 3, 70.0f, 1.0f,
     {{{3.0244, 0.8208}, {3.2092, 0.7968}, {3.4772, 0.7804}}}, 7, 13, 1175, 2, 0, 0},  // 5
    {"Nikon Nikkor 16mm F2.8D", kIdealF, kFisheyeF, 17, 3, 3, 70.0f, 1.0f,
     {{{3.3492, 0.7912}, {3.4694, 0.7802}, {3.7852, 0.762}}}, 8, 11, 1795, 0, 0, 0},  // 6
    {"Olympus M.Zuiko Digital ED 8mm F1.8 Fisheye PRO", kIdealG, kFisheyeG, 20, 3, 3, 70.0f, 1.0f,
     {{{1.996, 0.9094}, {2.1032, 0.8868}, {2.2998, 0.8638}}}, 9, 14, 865, 0, 0, 0},  // 7
    {"Olympus 9mm F8 FISHEYE Body Cap Lens", kIdealH, kFisheyeH, 19, 2, 3, 52.0f, 1.0f,
     {{{1.3488, 1.0724}, {1.3632, 1.067}, {0, 0}}}, 15, 0, 865, 3, 0, 0},  // 8
    {"Panasonic Lumix G Fisheye 8mm F3.5", kIdealI, kFisheyeI, 27, 1, 3, 67.5f, 1.0f,
     {{{2.35, 0.859}, {2.536, 0.836}, {0, 0}}}, 10, 0, 865, 3, 0, 0},  // 9
    {"Pentax SMC DA 10-17mm f/3.5-4.5 ED(IF) Fisheye", kIdealJ, kFisheyeJ, 18, 4, 3, 68.0f, 1.0f,
     {{{2.81122, 0.8169}, {2.91652, 0.80488}, {0, 0}}}, 13, 0, 1185, 2, 10, 17},  // 10
    {"Rokinon 12mm f/2.8 ED AS IF NCS UMC", kIdealK, kFisheyeK, 19, 3, 3, 70.0f, 1.0f,
     {{{3.589, 0.762}, {3.406, 0.778}, {0, 0}}}, 10, 0, 1795, 0, 0, 0},  // 11
    {"Rokinon 7.5/3.5 FISH-EYE MFT", kIdealD, kFisheyeD, 27, 1, 3, 67.5f, 1.0f,
     {{{2.54, 0.8378}, {2.6512, 0.826}, {0, 0}}}, 17, 0, 865, 3, 0, 0},  // 12
    {"Rokinon 8mm f/2.8 UMC", kIdealL, kFisheyeL, 22, 3, 3, 70.0f, 1.0f,
     {{{3.6712, 0.7536}, {3.5926, 0.7622}, {3.4008, 0.7788}}}, 7, 12, 1175, 2, 0, 0},  // 13
    {"Rokinon 8mm f/3.5 UMC CS II", kIdealM, kFisheyeM, 20, 3, 3, 70.0f, 1.0f,
     {{{3.3784, 0.7689}, {3.0495, 0.7977}, {0, 0}}}, 14, 0, 1180, 2, 0, 0},  // 14
    {"Samyang 7.5/3.5 FISH-EYE MFT", kIdealD, kFisheyeD, 27, 1, 3, 67.5f, 1.0f,
     {{{2.54, 0.8378}, {2.6512, 0.826}, {0, 0}}}, 17, 0, 865, 3, 0, 0},  // 15
    {"Samyang 8mm f/2.8 UMC", kIdealL, kFisheyeL, 22, 3, 3, 70.0f, 1.0f,
     {{{3.6712, 0.7536}, {3.5926, 0.7622}, {3.4008, 0.7788}}}, 7, 12, 1175, 2, 0, 0},  // 16
    {"Samyang 8mm f/3.5 UMC CS II", kIdealM, kFisheyeM, 20, 3, 3, 70.0f, 1.0f,
     {{{3.3784, 0.7689}, {3.0495, 0.7977}, {0, 0}}}, 14, 0, 1180, 2, 0, 0},  // 17
    {"Samyang 12mm f/2.8 ED AS NCS", kIdealK, kFisheyeK, 19, 3, 3, 70.0f, 1.0f,
     {{{3.589, 0.762}, {3.406, 0.778}, {0, 0}}}, 10, 0, 1795, 0, 0, 0},  // 18
    {"Sigma 10 F2.8 EX DC HSM Fisheye", kIdealA, kFisheyeA, 29, 3, 3, 70.0f, 1.0f,
     {{{3.0193, 0.8052}, {3.2085, 0.7882}, {0, 0}}}, 18, 0, 1175, 2, 0, 0},  // 19
    {"Sigma 8mm f/3.5 EX DG Circular Fisheye", kIdealB, kFisheyeB, 28, 5, 3, 73.0f, 1.0f,
     {{{2.7609, 0.8212}, {3.0916, 0.7949}, {0, 0}}}, 13, 0, 938, 0, 0, 0},  // 20
    {"Sony E 16mm f/2.8 with VCL-ECF1 fisheye converter", kIdealN, kFisheyeN, 20, 3, 3, 70.0f, 1.0f,
     {{{2.239, 0.876}, {2.5659, 0.8322}, {0, 0}}}, 12, 0, 1170, 2, 0, 0},  // 21
    {"Sony E 16mm f/2.8 with VCF-ECU1 wide converter", kIdealO, kFisheyeO, 17, 100, 1, 44.3f, 1.0f,
     {{{0.364, 2.855}, {0.204, 4.991}, {0, 0}}}, 15, 0, 1170, 2, 0, 0},  // 22
    {"Tokina AF 10-17mm f/3.5-4.5 AT-X DX Fisheye", kIdealJ, kFisheyeJ, 18, 4, 3, 68.0f, 1.0f,
     {{{2.81122, 0.8169}, {2.91652, 0.80488}, {0, 0}}}, 13, 0, 1185, 2, 10, 17},  // 23
}};
// clang-format on

// clang-format on

}  // namespace kelvaro
