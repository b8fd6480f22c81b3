// The smallest test data each report accepts, shared by the run-control tests.
#pragma once

#include <string>

namespace testing_support {

// Embedded layout: header, mask, one step, bottom (PC mode adds a "ppe:" line).
inline const std::string kFitReport =
    "Doe,Jane,ID7,Acme,SN1,2024-01-15,2024-06-03,1717430400\n"
    "OSHA CNP,15,3M 8210,M,FF\n"
    "1,Normal Breathing,0.20%,500\n"
    "Whitaker,Sam,100,500,0.20%,Pass,\n";
inline const std::string kCalibration =
    "Date,Orifice,Serial,10,20,40,60,80,100,125,150,Supply\n"
    "2024-05-14,LO-1,S/N 4471,0.019,0.075,0.299,0.673,1.197,1.870,2.922,4.208,28.6\n";
inline const std::string kFitLog =
    "Date,Time,Subject,Respirator,Protocol,Size,Fit Factor,Operator,Result\n"
    "2024-04-02,08:30,Doe J.,3M 7502,OSHA CNP,Med,218,Whitaker Sam,Pass\n";

}  // namespace testing_support
