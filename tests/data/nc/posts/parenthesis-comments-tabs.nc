G20 G90 (inch, absolute)
(laser post: tabs between words)
G0	X1.5	Y0.5
(pierce)	M3
G1	X3.5	Y0.5	F80.	(bottom edge)
G3	X3.5	Y2.5	I0	J1.
G1	X1.5	Y2.5
G1 X1.5 Y0.5
M5
G0	X0	Y0
M30
