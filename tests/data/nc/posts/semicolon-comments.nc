; laser post, inch
;svg#svg95 > defs
G20 G90 ; absolute, inch
G0 X1 Y1 ; move up to 7000
M3 ;WHILE [#1 LT 2] DO 1
G1 X2 Y1 F100
G1 X2 Y2
G1 X1 Y2 ;#5=7
G1 X1 Y1
M5
G0 X0 Y0
M02 ;End of program
